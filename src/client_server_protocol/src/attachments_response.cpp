/*
 * Carries the attachment records found as one serialized set after the request id. The set goes
 * through AttachmentSerializer in both directions, so toArgs and fromArgs must use the same
 * format.
 */
#include "client_server_protocol/src/attachments_response.h"

#include "client_server_protocol/src/impl/attachment_serializer.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

AttachmentsResponse::AttachmentsResponse()
    : Response(NetworkMessageType::AttachmentsResponse)
{
}

AttachmentsResponse::AttachmentsResponse(qint32 requestId, const AttachmentSet &attachments)
    : Response(NetworkMessageType::AttachmentsResponse, requestId, ResponseError())
    , m_attachments(attachments)
{
}

AttachmentsResponse AttachmentsResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QByteArray setBytes;
    AttachmentSet attachments;
    // A set that fails to decode counts as wrong arguments, the same as a missing index, so no
    // partly filled set is returned.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &setBytes)
        || !AttachmentSerializer::fromByteArray(setBytes, &attachments)) {
        qCritical() << "Wrong args:" << args.toString();
        return AttachmentsResponse();
    }
    return AttachmentsResponse(requestId, attachments);
}

ArgList AttachmentsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The whole set becomes one ByteArray argument at index 1.
    args.appendByteArray(AttachmentSerializer::toByteArray(m_attachments));
    return args;
}

QString AttachmentsResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    // Only the record count is shown, never the records.
    builder.add(QStringLiteral("m_attachments.size()"), QString::number(m_attachments.size()));
    return builder.toString();
}

} // namespace client_server_protocol
