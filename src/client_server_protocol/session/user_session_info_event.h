#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QString>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/user_session_info_serializer.h"
#include "persistent_data_entities/session/user_session_info.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"

namespace client_server_protocol {

// The whole of an event that carries one session's information, sent to the
// sessions of the same user. A class derives from it with its own name and type:
//
//   class UserSessionCreatedEvent
//       : public UserSessionInfoEvent<UserSessionCreatedEvent, NetworkMessageType::UserSessionCreatedEvent>
//   {
//   public:
//       using UserSessionInfoEvent::UserSessionInfoEvent;
//   };
//
// Argument: ByteArray, the record's byte form (empty for a null record).
template<typename Derived, NetworkMessageType::Value kType>
class UserSessionInfoEvent : public NetworkMessage
{
public:
    // The null event, holding a null record.
    UserSessionInfoEvent() : NetworkMessage(kType, true) {}
    explicit UserSessionInfoEvent(const UserSessionInfo &userSessionInfo)
        : NetworkMessage(kType, false)
        , m_userSessionInfo(userSessionInfo)
    {
    }

    const UserSessionInfo &userSessionInfo() const { return m_userSessionInfo; }

    // A missing or mistyped element, or bytes that do not decode (after the
    // decoder's own log), log "Wrong args:" at critical level and give the null
    // event. Empty bytes give an event holding a null record. Further
    // arguments are ignored.
    static Derived fromArgs(const ArgList &args)
    {
        QByteArray bytes;
        UserSessionInfo userSessionInfo;
        if (!args.getByteArray(0, &bytes)
            || !client_server_protocol_impl::UserSessionInfoSerializer::fromByteArray(bytes, &userSessionInfo)) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(userSessionInfo);
    }

    ArgList toArgs() const override
    {
        ArgList args;
        args.appendByteArray(client_server_protocol_impl::UserSessionInfoSerializer::toByteArray(m_userSessionInfo));
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder(type().name());
        builder.addBool(QStringLiteral("m_isNull"), isNull());
        builder.add(QStringLiteral("m_userSessionInfo"), m_userSessionInfo.toString());
        return builder.toString();
    }

private:
    UserSessionInfo m_userSessionInfo;
};

} // namespace client_server_protocol
