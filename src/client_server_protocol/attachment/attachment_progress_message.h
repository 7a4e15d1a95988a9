#pragma once

#include <QtCore/QDebug>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"

namespace client_server_protocol {

// The whole of a message that reports how many bytes of an attachment's file
// were processed so far (stored or hashed). A class derives from it with its
// own name and type:
//
//   class AttachmentUploadProgressEvent
//       : public AttachmentProgressMessage<AttachmentUploadProgressEvent,
//                                          NetworkMessageType::AttachmentUploadProgressEvent>
//   {
//   public:
//       using AttachmentProgressMessage::AttachmentProgressMessage;
//   };
//
// Arguments: Int64 attachment id, Int64 number of bytes done.
template<typename Derived, NetworkMessageType::Value kType>
class AttachmentProgressMessage : public NetworkMessage
{
public:
    // The null message: both 0.
    AttachmentProgressMessage() : NetworkMessage(kType, true), m_attachmentId(0), m_numberOfBytesDone(0) {}
    AttachmentProgressMessage(qint64 attachmentId, qint64 numberOfBytesDone)
        : NetworkMessage(kType, false)
        , m_attachmentId(attachmentId)
        , m_numberOfBytesDone(numberOfBytesDone)
    {
    }

    qint64 attachmentId() const { return m_attachmentId; }
    qint64 numberOfBytesDone() const { return m_numberOfBytesDone; }

    // By index; a missing or mistyped element logs "Wrong args:" at critical
    // level and gives the null message. Further arguments are ignored (and so
    // not relayed).
    static Derived fromArgs(const ArgList &args)
    {
        qint64 attachmentId = 0;
        qint64 numberOfBytesDone = 0;
        if (!args.getInt64(0, &attachmentId) || !args.getInt64(1, &numberOfBytesDone)) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(attachmentId, numberOfBytesDone);
    }

    ArgList toArgs() const override
    {
        ArgList args;
        args.appendInt64(m_attachmentId);
        args.appendInt64(m_numberOfBytesDone);
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder(type().name());
        builder.addBool(QStringLiteral("m_isNull"), isNull());
        builder.add(QStringLiteral("m_attachmentId"), QString::number(m_attachmentId));
        builder.add(QStringLiteral("m_numberOfBytesDone"), QString::number(m_numberOfBytesDone));
        return builder.toString();
    }

private:
    qint64 m_attachmentId;
    qint64 m_numberOfBytesDone;
};

} // namespace client_server_protocol
