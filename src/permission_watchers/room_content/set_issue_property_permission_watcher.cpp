/*
 * Decides whether the requester may set a property of an issue message. After the message, the
 * requester and its membership of the message's room are found, the checks run from broadest to
 * narrowest: anyone who may update the message, then, for an issue only, its author or an
 * assignee, and finally anyone granted the room permission for unrelated issues.
 */
#include "permission_watchers/room_content/set_issue_property_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/text_message_engine.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "permission_watchers/effective_permissions.h"
#include "permission_watchers/room_content/update_text_message_permission_watcher.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/user/user.h"

SetIssuePropertyPermissionWatcher::SetIssuePropertyPermissionWatcher(qint64 textMessageId, qint64 requesterUserId,
                                                                     Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_textMessageId(textMessageId)
{
    update();
}

PermissionWatcher *SetIssuePropertyPermissionWatcher::clone(QObject *parent) const
{
    return new SetIssuePropertyPermissionWatcher(m_textMessageId, m_requesterUserId, m_engine, parent);
}

Permission SetIssuePropertyPermissionWatcher::determinePermission() const
{
    const TextMessage textMessage = m_engine->textMessageEngine()->findTextMessageByTextMessageId(m_textMessageId);
    if (textMessage.isNull()) {
        return Permission(false, EngineError::textMessageNotFound(m_textMessageId));
    }
    // The requester's status is not examined here.
    if (m_engine->userEngine()->findUserByUserId(m_requesterUserId).isNull()) {
        return Permission(false, EngineError::userNotFound(m_requesterUserId));
    }
    if (m_engine->userToRoomRelationEngine()
            ->findUserToRoomRelationByUserIdAndRoomId(m_requesterUserId, textMessage.roomId())
            .isNull()) {
        return Permission(false, EngineError::userToRoomRelationNotFound(m_requesterUserId, textMessage.roomId()));
    }
    // A temporary UpdateTextMessagePermissionWatcher without a parent lives only for this
    // expression. Whoever may update the message may set its properties, whatever the message's
    // type.
    if (UpdateTextMessagePermissionWatcher(m_textMessageId, m_requesterUserId, m_engine, nullptr)
            .permission()
            .isGranted()) {
        return Permission(true);
    }
    // Checked only after the update route fails, so a message that is not an issue can still be
    // granted above.
    if (textMessage.textMessageType() != TextMessageType::Issue) {
        return Permission(false, QStringLiteral("Issue expected"));
    }
    // Example: with assignees {5, 9}, requester 9 is granted without consulting any room
    // permission.
    if (textMessage.userId() == m_requesterUserId
        || textMessage.properties().issueAssignees().contains(m_requesterUserId)) {
        return Permission(true);
    }
    // Any other member needs the room permission for unrelated issues; only Granted counts, and a
    // denial carries no reason.
    return Permission(effectiveRoomPermissions(m_requesterUserId, textMessage.roomId(), m_engine)
                          .canChangePropertiesOfUnrelatedIssues()
                      == PermissionState::Granted);
}
