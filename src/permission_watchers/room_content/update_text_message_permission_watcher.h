#pragma once

#include "permission_watchers/permission_watcher.h"
#include "persistent_data_entities/text_message/text_message_type.h"

// Whether the requester may change a stored message, and with a new type,
// retype it. A retype must change the type and passes the rule of creating
// a message of the new type; then administrators, the room's moderators and
// the author (with the own-message permission of the message's thread) may.
class UpdateTextMessagePermissionWatcher : public PermissionWatcher
{
public:
    // A change that keeps the message's type.
    UpdateTextMessagePermissionWatcher(qint64 textMessageId, qint64 requesterUserId, Engine *engine,
                                       QObject *parent);
    // A change to the new type.
    UpdateTextMessagePermissionWatcher(qint64 textMessageId, const TextMessageType &newTextMessageType,
                                       qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_textMessageId;
    bool m_isTextMessageTypeChange;
    TextMessageType m_newTextMessageType;
};
