#pragma once

#include "engine/events/engine_event.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QtGlobal>

// The shared shapes of the events that carry only ids. Each event class of
// such a shape derives from it, keeps its own name and type and names its
// accessors; toString() prints "<type name>[<label>=<value>, ...]", the type
// name being the class name.

// One id, printed under its label ("m_roomId", "m_userId").
class SingleIdEngineEvent : public EngineEvent
{
public:
    // "<class>[<label>=<id>]".
    QString toString() const override;

protected:
    SingleIdEngineEvent(EngineEventType type, const char *idLabel, qint64 id);

    qint64 m_id;

private:
    const char *m_idLabel;
};

// A membership: the user and the room.
class MembershipEngineEvent : public EngineEvent
{
public:
    qint64 userId() const { return m_userId; }
    qint64 roomId() const { return m_roomId; }

    // "<class>[m_userId=<id>, m_roomId=<id>]".
    QString toString() const override;

protected:
    MembershipEngineEvent(EngineEventType type, qint64 userId, qint64 roomId);

private:
    qint64 m_userId;
    qint64 m_roomId;
};

// Something deleted (or emptied) together with what hung on it: its id, the
// attachments whose rows went with it, so that listeners can remove their
// files, and the users to be told, computed before anything was deleted.
class CascadeDeletionEngineEvent : public EngineEvent
{
public:
    const FlatSet<qint64> &deletedAttachmentIds() const { return m_deletedAttachmentIds; }
    const FlatSet<qint64> &usersToNotify() const { return m_usersToNotify; }

    // "<class>[<label>=<id>, m_deletedAttachmentIds.size()=<n>, m_usersToNotify={...}]".
    QString toString() const override;

protected:
    CascadeDeletionEngineEvent(EngineEventType type, const char *idLabel, qint64 id,
                               const FlatSet<qint64> &deletedAttachmentIds, const FlatSet<qint64> &usersToNotify);

    qint64 m_id;

private:
    const char *m_idLabel;
    FlatSet<qint64> m_deletedAttachmentIds;
    FlatSet<qint64> m_usersToNotify;
};
