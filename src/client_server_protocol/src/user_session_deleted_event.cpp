/*
 * Moves the hash of an ended session's id between an ArgList of one ByteArray and the event
 * object. fromArgs takes element 0 by index, toArgs writes just that element, and toString prints
 * the hash in hexadecimal beside the null flag.
 */
#include "client_server_protocol/src/user_session_deleted_event.h"

#include "client_server_protocol/src/impl/message_field_text.h"
#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

UserSessionDeletedEvent::UserSessionDeletedEvent()
    : NetworkMessage(NetworkMessageType::UserSessionDeletedEvent, true)
{
}

// The null flag passed here is false, so even an empty hash built this way makes a non-null event;
// only the default constructor gives the null one.
UserSessionDeletedEvent::UserSessionDeletedEvent(const QByteArray &userSessionIdHash)
    : NetworkMessage(NetworkMessageType::UserSessionDeletedEvent, false)
    , m_userSessionIdHash(userSessionIdHash)
{
}

UserSessionDeletedEvent UserSessionDeletedEvent::fromArgs(const ArgList &args)
{
    QByteArray userSessionIdHash;
    if (!args.getByteArray(0, &userSessionIdHash)) {
        qCritical() << "Wrong args:" << args.toString();
        return UserSessionDeletedEvent();
    }
    return UserSessionDeletedEvent(userSessionIdHash);
}

ArgList UserSessionDeletedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(m_userSessionIdHash);
    return args;
}

QString UserSessionDeletedEvent::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_userSessionIdHash"),
                client_server_protocol_impl::MessageFieldText::hex(m_userSessionIdHash));
    return builder.toString();
}

} // namespace client_server_protocol
