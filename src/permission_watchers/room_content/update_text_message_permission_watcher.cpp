/*
 * Decides whether a stored text message may be edited, optionally changing its type. The flag set
 * by the chosen constructor says whether the type change rules apply, and the shared authorship
 * rule always decides last.
 */
#include "permission_watchers/room_content/update_text_message_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/text_message_engine.h"
#include "permission_watchers/room_content/text_message_rules.h"
#include "persistent_data_entities/text_message/text_message.h"

UpdateTextMessagePermissionWatcher::UpdateTextMessagePermissionWatcher(qint64 textMessageId, qint64 requesterUserId,
                                                                       Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_textMessageId(textMessageId)
    , m_isTextMessageTypeChange(false)
    , m_newTextMessageType(TextMessageType::Regular)
{
    // With the flag false, m_newTextMessageType is never read by clone or determinePermission.
    update();
}

UpdateTextMessagePermissionWatcher::UpdateTextMessagePermissionWatcher(qint64 textMessageId,
                                                                       const TextMessageType &newTextMessageType,
                                                                       qint64 requesterUserId, Engine *engine,
                                                                       QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_textMessageId(textMessageId)
    , m_isTextMessageTypeChange(true)
    , m_newTextMessageType(newTextMessageType)
{
    update();
}

PermissionWatcher *UpdateTextMessagePermissionWatcher::clone(QObject *parent) const
{
    // The flag picks the matching constructor, so a copy keeps asking the same question.
    if (m_isTextMessageTypeChange) {
        return new UpdateTextMessagePermissionWatcher(m_textMessageId, m_newTextMessageType, m_requesterUserId,
                                                      m_engine, parent);
    }
    return new UpdateTextMessagePermissionWatcher(m_textMessageId, m_requesterUserId, m_engine, parent);
}

Permission UpdateTextMessagePermissionWatcher::determinePermission() const
{
    const TextMessage textMessage = m_engine->textMessageEngine()->findTextMessageByTextMessageId(m_textMessageId);
    // A missing message is denied before any type or authorship test.
    if (textMessage.isNull()) {
        return Permission(false, EngineError::textMessageNotFound(m_textMessageId));
    }
    if (m_isTextMessageTypeChange) {
        if (m_newTextMessageType == textMessage.textMessageType()) {
            return Permission(false, QStringLiteral("Text message is already has the same text message type"));
        }
        // The type rule uses the stored message's room and discussion flag, not new values. A
        // requester who lacks the right to create the new type is denied even if they are the
        // author or a moderator, because this runs before the authorship rule.
        if (const std::optional<Permission> denial =
                text_message_rules::typeDenial(m_requesterUserId, m_engine, textMessage.roomId(),
                                               textMessage.isInDiscussion(), m_newTextMessageType)) {
            return *denial;
        }
    }
    // Reached for plain edits and for type changes that passed both checks above.
    return text_message_rules::authorshipPermission(*this, m_requesterUserId, m_engine, textMessage);
}
