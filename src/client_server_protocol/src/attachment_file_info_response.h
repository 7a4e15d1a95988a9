#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"

namespace client_server_protocol {

// Answers AttachmentFileInfoRequest: whether the server holds a file for the
// attachment and its size, which is the offset at which the server accepts
// the next chunk. No error travels; the response read has NoError.
//
// Arguments: Int32 request id, Int64 attachment id, Bool file exists, Int64
// stored bytes.
class AttachmentFileInfoResponse : public Response
{
public:
    // The null response: attachment 0, false, 0.
    AttachmentFileInfoResponse();
    AttachmentFileInfoResponse(qint32 requestId, qint64 attachmentId, bool isFileExistOnServer,
                               qint64 uploadedPartSize);

    qint64 attachmentId() const { return m_attachmentId; }
    bool isFileExistOnServer() const { return m_isFileExistOnServer; }
    qint64 uploadedPartSize() const { return m_uploadedPartSize; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null response. Further arguments are ignored.
    static AttachmentFileInfoResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_attachmentId;
    bool m_isFileExistOnServer;
    qint64 m_uploadedPartSize;
};

} // namespace client_server_protocol
