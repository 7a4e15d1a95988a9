#pragma once

#include "permission_watchers/permission_watcher.h"
#include "persistent_data_entities/text_message/text_message_type.h"

// Whether the requester may write a message of the type into the room's main
// thread or into a discussion: issues and meetings need their own room
// permission first, then the permission to send messages there decides.
class CreateTextMessagePermissionWatcher : public PermissionWatcher
{
public:
    CreateTextMessagePermissionWatcher(qint64 roomId, bool isInDiscussion, const TextMessageType &textMessageType,
                                       qint64 requesterUserId, Engine *engine, QObject *parent);
    // A Regular message.
    CreateTextMessagePermissionWatcher(qint64 roomId, bool isInDiscussion, qint64 requesterUserId, Engine *engine,
                                       QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

    // The answer a watcher of these arguments would give now, without
    // building one: every posted message is checked this way.
    static Permission decide(qint64 roomId, bool isInDiscussion, const TextMessageType &textMessageType,
                             qint64 requesterUserId, Engine *engine);

private:
    qint64 m_roomId;
    bool m_isInDiscussion;
    TextMessageType m_textMessageType;
};
