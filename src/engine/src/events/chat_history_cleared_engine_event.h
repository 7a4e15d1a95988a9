/*
 * Declares the chat-history-cleared event. It holds the room id and two id sets: the attachments
 * removed with the messages and the users to tell.
 */
#pragma once

#include "engine/src/events/engine_event.h"
#include "persistent_data_entities/src/entity_ids/flat_set.h"

// Part of a room's chat history was deleted.
class ChatHistoryClearedEngineEvent : public EngineEvent
{
public:
    // The three values are stored as given; nothing in this class checks them against storage.
    ChatHistoryClearedEngineEvent(qint64 roomId,
                                  const FlatSet<qint64> &deletedAttachmentIds,
                                  const FlatSet<qint64> &usersToNotify);
    ~ChatHistoryClearedEngineEvent() override;

    qint64 roomId() const { return m_roomId; }
    // Attachments whose rows went with the messages.
    const FlatSet<qint64> &deletedAttachmentIds() const { return m_deletedAttachmentIds; }
    const FlatSet<qint64> &usersToNotify() const { return m_usersToNotify; }

    QString toString() const override;

private:
    qint64 m_roomId;
    FlatSet<qint64> m_deletedAttachmentIds;
    FlatSet<qint64> m_usersToNotify;
};
