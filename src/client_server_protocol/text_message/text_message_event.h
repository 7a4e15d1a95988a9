#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QString>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/text_message_serializer.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"

namespace client_server_protocol {

// The whole of an event that carries one text message as stored after a
// change, sent to every connection of the members of the message's room. A
// class derives from it with its own name and type:
//
//   class TextMessageCreatedEvent
//       : public TextMessageEvent<TextMessageCreatedEvent, NetworkMessageType::TextMessageCreatedEvent>
//   {
//   public:
//       using TextMessageEvent::TextMessageEvent;
//   };
//
// Arguments: ByteArray, the message's byte form (empty for a null message),
// then an empty ByteArray, always written and never read.
template<typename Derived, NetworkMessageType::Value kType>
class TextMessageEvent : public NetworkMessage
{
public:
    // The null event, holding a null message.
    TextMessageEvent() : NetworkMessage(kType, true) {}
    explicit TextMessageEvent(const TextMessage &textMessage)
        : NetworkMessage(kType, false)
        , m_textMessage(textMessage)
    {
    }

    const TextMessage &textMessage() const { return m_textMessage; }

    // Only the first argument is read. A missing or mistyped one, or bytes
    // that do not decode (after the decoder's own log), log "Wrong args:" at
    // critical level and give the null event. Empty bytes give an event
    // holding a null message.
    static Derived fromArgs(const ArgList &args)
    {
        QByteArray bytes;
        TextMessage textMessage;
        if (!args.getByteArray(0, &bytes) || !TextMessageSerializer::fromByteArray(bytes, &textMessage)) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(textMessage);
    }

    ArgList toArgs() const override
    {
        ArgList args;
        args.appendByteArray(TextMessageSerializer::toByteArray(m_textMessage));
        args.appendByteArray(QByteArray());
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder(type().name());
        builder.addBool(QStringLiteral("m_isNull"), isNull());
        builder.add(QStringLiteral("m_textMessage.toString()"), m_textMessage.toString());
        return builder.toString();
    }

private:
    TextMessage m_textMessage;
};

} // namespace client_server_protocol
