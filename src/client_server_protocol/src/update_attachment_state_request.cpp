/*
 * Builds and parses the attachment-state update request: an Int32 request id, an Int64 attachment
 * id and an Int8 state value, in that order. fromArgs reads them in sequence with ArgReader and
 * checks the error flag once at the end. toArgs writes the same order, starting from the base
 * class's request-id arguments.
 */
#include "client_server_protocol/src/update_attachment_state_request.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

UpdateAttachmentStateRequest::UpdateAttachmentStateRequest()
    : Request(NetworkMessageType::UpdateAttachmentStateRequest)
    , m_attachmentId(0)
    , m_attachmentState(AttachmentState::Initial)
{
}

UpdateAttachmentStateRequest::UpdateAttachmentStateRequest(qint32 requestId, qint64 attachmentId,
                                                           AttachmentState attachmentState)
    : Request(NetworkMessageType::UpdateAttachmentStateRequest, requestId)
    , m_attachmentId(attachmentId)
    , m_attachmentState(attachmentState)
{
}

UpdateAttachmentStateRequest UpdateAttachmentStateRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint64 attachmentId = reader.readInt64();
    const qint8 stateValue = reader.readInt8();
    // One check after all three reads covers a failure at any of them, and any values already read
    // are dropped along with the null request.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return UpdateAttachmentStateRequest();
    }
    // The byte is mapped to a state only after the reads succeed, and an unknown value still
    // yields a request, as Initial.
    return UpdateAttachmentStateRequest(requestId, attachmentId, AttachmentState::fromInt(stateValue));
}

ArgList UpdateAttachmentStateRequest::toArgs() const
{
    // requestIdArgs() supplies index 0, so the id and the state land at indices 1 and 2, where
    // fromArgs expects them.
    ArgList args = requestIdArgs();
    args.appendInt64(m_attachmentId);
    args.appendInt8(m_attachmentState.value());
    return args;
}

QString UpdateAttachmentStateRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_attachmentId"), QString::number(m_attachmentId));
    builder.add(QStringLiteral("m_attachmentState.name()"), m_attachmentState.name());
    return builder.toString();
}

} // namespace client_server_protocol
