/*
 * Moves StartCallRequest between four positional arguments and its fields. fromArgs checks each
 * index in turn. toArgs writes the same order after the request id. toString shows the call id as
 * bytes and the two ids as numbers.
 */
#include "client_server_protocol/src/start_call_request.h"

#include "client_server_protocol/src/impl/message_field_text.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

StartCallRequest::StartCallRequest()
    : Request(NetworkMessageType::StartCallRequest)
    , m_roomId(0)
    , m_calleeUserId(0)
{
}

StartCallRequest::StartCallRequest(qint32 requestId, const QByteArray &callId, qint64 roomId, qint64 calleeUserId)
    : Request(NetworkMessageType::StartCallRequest, requestId)
    , m_callId(callId)
    , m_roomId(roomId)
    , m_calleeUserId(calleeUserId)
{
}

StartCallRequest StartCallRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QByteArray callId;
    qint64 roomId = 0;
    qint64 calleeUserId = 0;
    // The || chain stops at the first get that fails, so one bad argument rejects the whole list
    // and the values already read are dropped.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &callId) || !args.getInt64(2, &roomId)
        || !args.getInt64(3, &calleeUserId)) {
        qCritical() << "Wrong args:" << args.toString();
        return StartCallRequest();
    }
    return StartCallRequest(requestId, callId, roomId, calleeUserId);
}

ArgList StartCallRequest::toArgs() const
{
    // requestIdArgs fills index 0, so the call id lands at index 1, where fromArgs reads it.
    ArgList args = requestIdArgs();
    args.appendByteArray(m_callId);
    args.appendInt64(m_roomId);
    args.appendInt64(m_calleeUserId);
    return args;
}

QString StartCallRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    // The call id is arbitrary bytes, so it goes through MessageFieldText::hex instead of being
    // printed as text.
    builder.add(QStringLiteral("m_callId"), client_server_protocol_impl::MessageFieldText::hex(m_callId));
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_calleeUserId"), QString::number(m_calleeUserId));
    return builder.toString();
}

} // namespace client_server_protocol
