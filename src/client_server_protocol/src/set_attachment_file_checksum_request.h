#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Stores the SHA-1 of the file that the client is about to upload. Answered
// by SetAttachmentFileChecksumResponse.
//
// Arguments: Int32 request id, Int64 attachment id, ByteArray checksum (20 raw
// bytes; the length is neither checked nor changed here).
class SetAttachmentFileChecksumRequest : public Request
{
public:
    // The null request: attachment 0, empty checksum.
    SetAttachmentFileChecksumRequest();
    SetAttachmentFileChecksumRequest(qint32 requestId, qint64 attachmentId, const QByteArray &attachmentFileChecksum);

    qint64 attachmentId() const { return m_attachmentId; }
    const QByteArray &attachmentFileChecksum() const { return m_attachmentFileChecksum; }

    // In sequence; a missing or mistyped argument logs "Wrong args:" at
    // critical level and gives the null request. Further arguments are ignored.
    static SetAttachmentFileChecksumRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Lists "isNull()" always (never "[Null]"); the checksum in lower-case hex.
    QString toString() const override;

private:
    qint64 m_attachmentId;
    QByteArray m_attachmentFileChecksum;
};

class SetAttachmentFileChecksumResponse
    : public FieldlessResponse<SetAttachmentFileChecksumResponse,
                               NetworkMessageType::SetAttachmentFileChecksumResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
