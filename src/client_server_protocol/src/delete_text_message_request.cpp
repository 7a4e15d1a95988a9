/*
 * Converts a text-message deletion request to and from a two-element argument list of request id
 * and message id, plus a debug string for logs.
 */
#include "client_server_protocol/src/delete_text_message_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

DeleteTextMessageRequest::DeleteTextMessageRequest()
    : Request(NetworkMessageType::DeleteTextMessageRequest)
    , m_textMessageId(0)
{
}

DeleteTextMessageRequest::DeleteTextMessageRequest(qint32 requestId, qint64 textMessageId)
    : Request(NetworkMessageType::DeleteTextMessageRequest, requestId)
    , m_textMessageId(textMessageId)
{
}

DeleteTextMessageRequest DeleteTextMessageRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 textMessageId = 0;
    // A one-element list, or an index 1 of another type, stops at the second getter. The locals
    // are then discarded and the default-built request is returned.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &textMessageId)) {
        qCritical() << "Wrong args:" << args.toString();
        return DeleteTextMessageRequest();
    }
    return DeleteTextMessageRequest(requestId, textMessageId);
}

ArgList DeleteTextMessageRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_textMessageId);
    return args;
}

QString DeleteTextMessageRequest::toString() const
{
    // Starting from the type name leaves the request id out.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_textMessageId"), QString::number(m_textMessageId));
    return builder.toString();
}

} // namespace client_server_protocol
