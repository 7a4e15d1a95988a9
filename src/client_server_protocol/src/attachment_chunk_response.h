#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"

namespace client_server_protocol {

// Answers AttachmentChunkRequest with the bytes read: at most the length
// asked for, fewer at the end of the file, none when the read failed (then
// with a CommonError).
//
// Arguments: Int32 request id, ByteArray error, Int64 attachment id, Int64
// offset, ByteArray the bytes.
class AttachmentChunkResponse : public Response
{
public:
    // The null response: no error, attachment 0, offset 0, no bytes.
    AttachmentChunkResponse();
    AttachmentChunkResponse(qint32 requestId, const ResponseError &error, qint64 attachmentId, qint64 offset,
                            QByteArray data);

    qint64 attachmentId() const { return m_attachmentId; }
    qint64 offset() const { return m_offset; }
    const QByteArray &data() const { return m_data; }

    // In sequence; a missing or mistyped argument logs "Wrong args:" at
    // critical level and gives the null response. The error read is kept
    // (damaged error bytes read as NoError). Further arguments are ignored.
    static AttachmentChunkResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The bytes only as their count.
    QString toString() const override;

private:
    qint64 m_attachmentId;
    qint64 m_offset;
    QByteArray m_data;
};

} // namespace client_server_protocol
