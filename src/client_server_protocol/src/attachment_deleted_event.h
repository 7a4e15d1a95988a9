#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// An attachment was deleted; carries its id alone and is sent to every
// connection of the members of its text message's room.
//
// Argument: Int64 attachment id.
class AttachmentDeletedEvent : public NetworkMessage
{
public:
    // The null event: attachment 0.
    AttachmentDeletedEvent();
    explicit AttachmentDeletedEvent(qint64 attachmentId);

    qint64 attachmentId() const { return m_attachmentId; }

    // By index; a missing or mistyped element logs "Wrong args:" at critical
    // level and gives the null event. Further arguments are ignored.
    static AttachmentDeletedEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_attachmentId;
};

} // namespace client_server_protocol
