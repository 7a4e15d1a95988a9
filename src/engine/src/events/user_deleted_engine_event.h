#pragma once

#include "engine/src/events/engine_event.h"
#include "persistent_data_entities/src/entity_ids/flat_set.h"

// A user was deleted together with everything that belonged to the user.
class UserDeletedEngineEvent : public EngineEvent
{
public:
    UserDeletedEngineEvent(qint64 userId,
                           const FlatSet<qint64> &deletedAttachmentIds,
                           const FlatSet<qint64> &usersToNotify);
    ~UserDeletedEngineEvent() override;

    qint64 userId() const { return m_userId; }
    // Attachments whose rows went with the user, so that listeners can remove their files.
    const FlatSet<qint64> &deletedAttachmentIds() const { return m_deletedAttachmentIds; }
    // The users to be told, computed before anything was deleted.
    const FlatSet<qint64> &usersToNotify() const { return m_usersToNotify; }

    QString toString() const override;

private:
    qint64 m_userId;
    FlatSet<qint64> m_deletedAttachmentIds;
    FlatSet<qint64> m_usersToNotify;
};
