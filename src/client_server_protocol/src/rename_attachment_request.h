#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Gives an attachment a new file name. Answered by RenameAttachmentResponse.
//
// Arguments: Int32 request id, Int64 attachment id, String new file name.
class RenameAttachmentRequest : public Request
{
public:
    // The null request: attachment 0, empty name.
    RenameAttachmentRequest();
    RenameAttachmentRequest(qint32 requestId, qint64 attachmentId, const QString &attachmentFileName);

    qint64 attachmentId() const { return m_attachmentId; }
    const QString &attachmentFileName() const { return m_attachmentFileName; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request. Further arguments are ignored.
    static RenameAttachmentRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Without the request id.
    QString toString() const override;

private:
    qint64 m_attachmentId;
    QString m_attachmentFileName;
};

class RenameAttachmentResponse
    : public FieldlessResponse<RenameAttachmentResponse, NetworkMessageType::RenameAttachmentResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
