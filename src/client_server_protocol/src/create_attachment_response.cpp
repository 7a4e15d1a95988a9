/*
 * Carries a newly created attachment record between server and client as an argument list,
 * encoding the record through AttachmentSerializer. toArgs puts the record after the base class's
 * request id and error arguments, and fromArgs reads the three back in that order.
 */
#include "client_server_protocol/src/create_attachment_response.h"

#include "client_server_protocol/src/impl/attachment_serializer.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

CreateAttachmentResponse::CreateAttachmentResponse()
    : Response(NetworkMessageType::CreateAttachmentResponse)
{
}

CreateAttachmentResponse::CreateAttachmentResponse(qint32 requestId, const Attachment &attachment)
    : Response(NetworkMessageType::CreateAttachmentResponse, requestId, ResponseError())
    , m_attachment(attachment)
{
}

CreateAttachmentResponse CreateAttachmentResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    // The error element is read only to step past it; the response built below always gets an
    // empty ResponseError.
    reader.readByteArray();
    const QByteArray attachmentBytes = reader.readByteArray();
    Attachment attachment;
    // A bad read and an undecodable record take the same path, so the log cannot tell them apart.
    if (reader.hasError() || !AttachmentSerializer::fromByteArray(attachmentBytes, &attachment)) {
        qCritical() << "Wrong args:" << args.toString();
        return CreateAttachmentResponse();
    }
    return CreateAttachmentResponse(requestId, attachment);
}

ArgList CreateAttachmentResponse::toArgs() const
{
    ArgList args = requestIdAndErrorArgs();
    args.appendByteArray(AttachmentSerializer::toByteArray(m_attachment));
    return args;
}

QString CreateAttachmentResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_attachment.toString()"), m_attachment.toString());
    return builder.toString();
}

} // namespace client_server_protocol
