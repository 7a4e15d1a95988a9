#pragma once

#include <QtCore/QDebug>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"

namespace client_server_protocol {

// The whole of an event whose fields are two ids. Arguments: Int64 first id,
// Int64 second id, read by index; further arguments are ignored. Its text:
// "m_isNull", then the two ids under the class's labels. A class derives from
// it with its own name, type, labels and accessors:
//
//   class InviteReceivedEvent : public IdPairEvent<InviteReceivedEvent, NetworkMessageType::InviteReceivedEvent>
//   {
//   public:
//       static constexpr char kFirstIdLabel[] = "m_roomId";
//       static constexpr char kSecondIdLabel[] = "m_senderUserId";
//       using IdPairEvent::IdPairEvent;
//       qint64 roomId() const { return firstId(); }
//       qint64 senderUserId() const { return secondId(); }
//   };
template<typename Derived, NetworkMessageType::Value kType>
class IdPairEvent : public NetworkMessage
{
public:
    // The null event: both ids 0.
    IdPairEvent() : NetworkMessage(kType, true) {}
    IdPairEvent(qint64 firstId, qint64 secondId)
        : NetworkMessage(kType, false)
        , m_firstId(firstId)
        , m_secondId(secondId)
    {
    }

    // A missing or mistyped argument logs "Wrong args:" at critical level and
    // gives the null event.
    static Derived fromArgs(const ArgList &args)
    {
        qint64 firstId = 0;
        qint64 secondId = 0;
        if (!args.getInt64(0, &firstId) || !args.getInt64(1, &secondId)) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(firstId, secondId);
    }

    ArgList toArgs() const override
    {
        ArgList args;
        args.appendInt64(m_firstId);
        args.appendInt64(m_secondId);
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder(type().name());
        builder.addBool(QStringLiteral("m_isNull"), isNull());
        builder.add(QLatin1String(Derived::kFirstIdLabel), QString::number(m_firstId));
        builder.add(QLatin1String(Derived::kSecondIdLabel), QString::number(m_secondId));
        return builder.toString();
    }

protected:
    qint64 firstId() const { return m_firstId; }
    qint64 secondId() const { return m_secondId; }

private:
    qint64 m_firstId = 0;
    qint64 m_secondId = 0;
};

} // namespace client_server_protocol
