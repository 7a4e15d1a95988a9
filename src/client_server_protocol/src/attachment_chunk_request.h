#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Asks for up to a number of bytes of an attachment's stored file from an
// offset on. Answered by AttachmentChunkResponse.
//
// Arguments: Int32 request id, Int64 attachment id, Int64 offset, Int32 most
// bytes wanted (optional on reading; always written).
class AttachmentChunkRequest : public Request
{
public:
    // What a request without the length asks for.
    static constexpr qint32 kDefaultDataChunkLength = 1024000;

    // The null request: everything 0, the length included.
    AttachmentChunkRequest();
    AttachmentChunkRequest(qint32 requestId, qint64 attachmentId, qint64 dataChunkOffset, qint32 dataChunkLength);

    qint64 attachmentId() const { return m_attachmentId; }
    qint64 dataChunkOffset() const { return m_dataChunkOffset; }
    // As the client sent it: no bound is applied here.
    qint32 dataChunkLength() const { return m_dataChunkLength; }

    // By index. With three arguments or fewer the length is
    // kDefaultDataChunkLength; with four or more the fourth must be an Int32.
    // A missing or mistyped argument logs "Wrong args:" at critical level and
    // gives the null request. Further arguments are ignored.
    static AttachmentChunkRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_attachmentId;
    qint64 m_dataChunkOffset;
    qint32 m_dataChunkLength;
};

} // namespace client_server_protocol
