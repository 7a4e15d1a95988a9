/*
 * Decides whether the requester may post a text message of a given type into a room's main thread
 * or into a discussion. The rules live in the static decide: determinePermission forwards the
 * stored arguments to it, so a one-off check needs no watcher while a living watcher reruns the
 * same rules on every engine change. decide first asks text_message_rules::typeDenial for a denial
 * specific to the type, then falls back to the effective room permission to send messages in the
 * chosen thread.
 */
#include "permission_watchers/room_content/create_text_message_permission_watcher.h"

#include "permission_watchers/effective_permissions.h"
#include "permission_watchers/room_content/text_message_rules.h"

#include <optional>

CreateTextMessagePermissionWatcher::CreateTextMessagePermissionWatcher(qint64 roomId, bool isInDiscussion,
                                                                       const TextMessageType &textMessageType,
                                                                       qint64 requesterUserId, Engine *engine,
                                                                       QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
    , m_isInDiscussion(isInDiscussion)
    , m_textMessageType(textMessageType)
{
    update();
}

// Delegates, so update runs once, in the target constructor.
CreateTextMessagePermissionWatcher::CreateTextMessagePermissionWatcher(qint64 roomId, bool isInDiscussion,
                                                                       qint64 requesterUserId, Engine *engine,
                                                                       QObject *parent)
    : CreateTextMessagePermissionWatcher(roomId, isInDiscussion, TextMessageType::Regular, requesterUserId, engine,
                                         parent)
{
}

PermissionWatcher *CreateTextMessagePermissionWatcher::clone(QObject *parent) const
{
    return new CreateTextMessagePermissionWatcher(m_roomId, m_isInDiscussion, m_textMessageType, m_requesterUserId,
                                                  m_engine, parent);
}

Permission CreateTextMessagePermissionWatcher::determinePermission() const
{
    return decide(m_roomId, m_isInDiscussion, m_textMessageType, m_requesterUserId, m_engine);
}

Permission CreateTextMessagePermissionWatcher::decide(qint64 roomId, bool isInDiscussion,
                                                      const TextMessageType &textMessageType,
                                                      qint64 requesterUserId, Engine *engine)
{
    // A returned denial ends the decision with its own reason. An empty optional only means the
    // type raises no objection; it grants nothing by itself.
    if (const std::optional<Permission> denial =
            text_message_rules::typeDenial(requesterUserId, engine, roomId, isInDiscussion, textMessageType)) {
        return *denial;
    }
    // The thread flag is passed through, so the main thread and discussions are judged separately.
    // Only Granted counts, and a denial here carries no reason.
    return Permission(effectiveRoomPermissions(requesterUserId, roomId, engine).canSendTextMessages(isInDiscussion)
                      == PermissionState::Granted);
}
