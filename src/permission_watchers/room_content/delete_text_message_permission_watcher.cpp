/*
 * Decides whether the requester may delete one stored message. It loads the message by id and
 * passes it, with this watcher, the requester and the engine, to
 * text_message_rules::authorshipPermission, whose answer is returned unchanged.
 */
#include "permission_watchers/room_content/delete_text_message_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/text_message_engine.h"
#include "permission_watchers/room_content/text_message_rules.h"
#include "persistent_data_entities/text_message/text_message.h"

DeleteTextMessagePermissionWatcher::DeleteTextMessagePermissionWatcher(qint64 textMessageId, qint64 requesterUserId,
                                                                       Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_textMessageId(textMessageId)
{
    update();
}

PermissionWatcher *DeleteTextMessagePermissionWatcher::clone(QObject *parent) const
{
    return new DeleteTextMessagePermissionWatcher(m_textMessageId, m_requesterUserId, m_engine, parent);
}

Permission DeleteTextMessagePermissionWatcher::determinePermission() const
{
    const TextMessage textMessage = m_engine->textMessageEngine()->findTextMessageByTextMessageId(m_textMessageId);
    // A message deleted after the watcher was built makes the next decision a denial naming the
    // message's id.
    if (textMessage.isNull()) {
        return Permission(false, EngineError::textMessageNotFound(m_textMessageId));
    }
    return text_message_rules::authorshipPermission(*this, m_requesterUserId, m_engine, textMessage);
}
