/*
 * Converts the remote input event between its object form and four arguments: three ids and the
 * opaque input bytes. fromArgs reads them by index with no cross-check between the ids, and toArgs
 * writes them in the same order. toString never prints the input contents, only its size.
 */
#include "client_server_protocol/src/remote_user_input_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

RemoteUserInputEvent::RemoteUserInputEvent()
    : NetworkMessage(NetworkMessageType::RemoteUserInputEvent, true)
    , m_roomId(-1)
    , m_masterUserId(-1)
    , m_slaveUserId(-1)
{
}

RemoteUserInputEvent::RemoteUserInputEvent(qint64 roomId, qint64 masterUserId, qint64 slaveUserId,
                                           const QByteArray &eventData)
    : NetworkMessage(NetworkMessageType::RemoteUserInputEvent, false)
    , m_roomId(roomId)
    , m_masterUserId(masterUserId)
    , m_slaveUserId(slaveUserId)
    , m_eventData(eventData)
{
}

RemoteUserInputEvent RemoteUserInputEvent::fromArgs(const ArgList &args)
{
    qint64 roomId = 0;
    qint64 masterUserId = 0;
    qint64 slaveUserId = 0;
    QByteArray eventData;
    // The four reads short-circuit, so the first missing or mistyped index rejects the event; [1,
    // 2, 3] fails at index 3.
    if (!args.getInt64(0, &roomId) || !args.getInt64(1, &masterUserId) || !args.getInt64(2, &slaveUserId)
        || !args.getByteArray(3, &eventData)) {
        qCritical() << "Wrong args:" << args.toString();
        return RemoteUserInputEvent();
    }
    // No check here that master and slave differ or that the master matches the sender; that is
    // left to whoever relays the event.
    return RemoteUserInputEvent(roomId, masterUserId, slaveUserId, eventData);
}

ArgList RemoteUserInputEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_roomId);
    args.appendInt64(m_masterUserId);
    args.appendInt64(m_slaveUserId);
    // The bytes are appended unchanged, matching the relay-as-is rule.
    args.appendByteArray(m_eventData);
    return args;
}

QString RemoteUserInputEvent::toString() const
{
    DebugStringBuilder builder(type().name());
    // The label reads m_isNull although the value comes from isNull().
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_masterUserId"), QString::number(m_masterUserId));
    builder.add(QStringLiteral("m_slaveUserId"), QString::number(m_slaveUserId));
    // Only the byte count is printed, so log lines never contain the input itself.
    builder.add(QStringLiteral("m_eventData"),
                QStringLiteral("QByteArray[size=") + QString::number(m_eventData.size()) + QLatin1Char(']'));
    return builder.toString();
}

} // namespace client_server_protocol
