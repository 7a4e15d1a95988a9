#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QString>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/attachment_serializer.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"

namespace client_server_protocol {

// The whole of an event that carries one attachment record to the members of
// its room. A class derives from it with its own name and type:
//
//   class AttachmentCreatedEvent
//       : public AttachmentRecordEvent<AttachmentCreatedEvent, NetworkMessageType::AttachmentCreatedEvent>
//   {
//   public:
//       using AttachmentRecordEvent::AttachmentRecordEvent;
//   };
//
// Argument: ByteArray, the record in AttachmentSerializer form (empty for the
// null record).
template<typename Derived, NetworkMessageType::Value kType>
class AttachmentRecordEvent : public NetworkMessage
{
public:
    // The null event, holding the null record.
    AttachmentRecordEvent() : NetworkMessage(kType, true) {}
    explicit AttachmentRecordEvent(const Attachment &attachment)
        : NetworkMessage(kType, false)
        , m_attachment(attachment)
    {
    }

    const Attachment &attachment() const { return m_attachment; }

    // By index. A missing or mistyped element, or bytes that do not decode
    // (after the decoder's own log), log "Wrong args:" at critical level and
    // give the null event. Empty bytes give an event holding the null record.
    // Further arguments are ignored.
    static Derived fromArgs(const ArgList &args)
    {
        QByteArray bytes;
        Attachment attachment;
        if (!args.getByteArray(0, &bytes) || !AttachmentSerializer::fromByteArray(bytes, &attachment)) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(attachment);
    }

    ArgList toArgs() const override
    {
        ArgList args;
        args.appendByteArray(AttachmentSerializer::toByteArray(m_attachment));
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder(type().name());
        builder.addBool(QStringLiteral("m_isNull"), isNull());
        builder.add(QStringLiteral("m_attachment.toString()"), m_attachment.toString());
        return builder.toString();
    }

private:
    Attachment m_attachment;
};

} // namespace client_server_protocol
