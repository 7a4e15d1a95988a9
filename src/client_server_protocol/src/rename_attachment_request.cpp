/*
 * Converts the attachment rename request between its object form and three indexed arguments, and
 * declares nothing beyond that; the answer is the fieldless RenameAttachmentResponse from the
 * header. The file name passes through with no check on its content.
 */
#include "client_server_protocol/src/rename_attachment_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

RenameAttachmentRequest::RenameAttachmentRequest()
    : Request(NetworkMessageType::RenameAttachmentRequest)
    , m_attachmentId(0)
{
}

RenameAttachmentRequest::RenameAttachmentRequest(qint32 requestId, qint64 attachmentId,
                                                 const QString &attachmentFileName)
    : Request(NetworkMessageType::RenameAttachmentRequest, requestId)
    , m_attachmentId(attachmentId)
    , m_attachmentFileName(attachmentFileName)
{
}

RenameAttachmentRequest RenameAttachmentRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 attachmentId = 0;
    QString attachmentFileName;
    // All three indices are required, and the name is taken as read: no trimming and no length or
    // character check happen here.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &attachmentId)
        || !args.getString(2, &attachmentFileName)) {
        qCritical() << "Wrong args:" << args.toString();
        return RenameAttachmentRequest();
    }
    return RenameAttachmentRequest(requestId, attachmentId, attachmentFileName);
}

ArgList RenameAttachmentRequest::toArgs() const
{
    // The base puts the request id first, which matches index 0 in fromArgs; the attachment id and
    // name must follow in that order.
    ArgList args = requestIdArgs();
    args.appendInt64(m_attachmentId);
    args.appendString(m_attachmentFileName);
    return args;
}

QString RenameAttachmentRequest::toString() const
{
    // Started from the type name rather than the base's debugStringBuilder, which is why the
    // request id is absent from the text.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_attachmentId"), QString::number(m_attachmentId));
    builder.add(QStringLiteral("m_attachmentFileName"), m_attachmentFileName);
    return builder.toString();
}

} // namespace client_server_protocol
