#pragma once

#include "engine/events/id_engine_events.h"

// A user was deleted together with everything that belonged to the user.
class UserDeletedEngineEvent : public CascadeDeletionEngineEvent
{
public:
    UserDeletedEngineEvent(qint64 userId, const FlatSet<qint64> &deletedAttachmentIds,
                           const FlatSet<qint64> &usersToNotify)
        : CascadeDeletionEngineEvent(EngineEventType::UserDeletedEngineEvent, "m_userId", userId, deletedAttachmentIds,
                                     usersToNotify)
    {
    }

    qint64 userId() const { return m_id; }
};
