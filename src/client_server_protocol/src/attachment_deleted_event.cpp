/*
 * Converts AttachmentDeletedEvent to and from a one-element ArgList holding the attachment id, and
 * renders it for logs. Unlike the requests it has no request id. Each constructor passes the null
 * flag to NetworkMessage itself: true for the default one, false for one built from an id.
 */
#include "client_server_protocol/src/attachment_deleted_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

AttachmentDeletedEvent::AttachmentDeletedEvent()
    : NetworkMessage(NetworkMessageType::AttachmentDeletedEvent, true)
    , m_attachmentId(0)
{
}

AttachmentDeletedEvent::AttachmentDeletedEvent(qint64 attachmentId)
    : NetworkMessage(NetworkMessageType::AttachmentDeletedEvent, false)
    , m_attachmentId(attachmentId)
{
}

AttachmentDeletedEvent AttachmentDeletedEvent::fromArgs(const ArgList &args)
{
    qint64 attachmentId = 0;
    // Only index 0 is checked. An event decoded with id 0 is still not null, because the flag, not
    // the id, marks nullness.
    if (!args.getInt64(0, &attachmentId)) {
        qCritical() << "Wrong args:" << args.toString();
        return AttachmentDeletedEvent();
    }
    return AttachmentDeletedEvent(attachmentId);
}

ArgList AttachmentDeletedEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_attachmentId);
    return args;
}

QString AttachmentDeletedEvent::toString() const
{
    // Built from the type name and the null flag, as there is no request id or error to include.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_attachmentId"), QString::number(m_attachmentId));
    return builder.toString();
}

} // namespace client_server_protocol
