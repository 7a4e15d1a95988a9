/*
 * Declares the event for cleared room history: a cascade deletion keyed by the room's id, which
 * also carries the deleted attachments' ids and the users to notify.
 */
#pragma once

#include "engine/events/id_engine_events.h"

// Part of a room's chat history was deleted.
class ChatHistoryClearedEngineEvent : public CascadeDeletionEngineEvent
{
public:
    ChatHistoryClearedEngineEvent(qint64 roomId, const FlatSet<qint64> &deletedAttachmentIds,
                                  const FlatSet<qint64> &usersToNotify)
        : CascadeDeletionEngineEvent(EngineEventType::ChatHistoryClearedEngineEvent, "m_roomId", roomId,
                                     deletedAttachmentIds, usersToNotify)
    {
    }

    qint64 roomId() const { return m_id; }
};
