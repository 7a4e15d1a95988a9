/*
 * Supplies the hooks TextMessageEditRequestHandler calls to edit one message: the permission
 * check, the request refusal, the change itself and the success answer. refusalOfRequest parses
 * the properties blob into m_givenProperties, which applyChange reads afterwards. A blob that
 * fails to parse therefore refuses the request before anything is changed.
 */
#include "network_message_processor/impl/handlers/text_message/update_text_message_request_handler.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/text_message_engine.h"
#include "network_message_processor/impl/handlers/text_message/malformed_text_message_properties.h"
#include "network_message_processor/impl/watched_permission.h"
#include "permission_watchers/room_content/update_text_message_permission_watcher.h"
#include "persistent_data_entities/text_message/text_message.h"

namespace network_message_processor_impl {

// Looks up the stored message first: a missing id is refused with the not-found error before any
// watcher is asked.
Permission UpdateTextMessageRequestHandler::checkPermission(const client_server_protocol::UpdateTextMessageRequest &request,
                                                            qint64 userId, Engine *engine)
{
    const TextMessage stored = engine->textMessageEngine()->findTextMessageByTextMessageId(request.textMessageId());
    if (stored.isNull())
        return Permission(false, EngineError::textMessageNotFound(request.textMessageId()));
    // With an unchanged type, plain edit permission is checked. Otherwise the watcher is also
    // given the new type, so changing the type needs its own permission.
    if (stored.textMessageType() == request.textMessageType())
        return watchedPermission<UpdateTextMessagePermissionWatcher>(request.textMessageId(), userId, engine);
    return watchedPermission<UpdateTextMessagePermissionWatcher>(request.textMessageId(), request.textMessageType(),
                                                                 userId, engine);
}

// An empty string means the request is accepted. Parsing here also fills m_givenProperties for
// applyChange.
QString UpdateTextMessageRequestHandler::refusalOfRequest()
{
    // An edit replaces every client-editable property: a blob that says
    // nothing of them (an empty one) would reset them all.
    if (!TextMessageProperties::fromReceivedByteArray(m_request.properties(), &m_givenProperties)) {
        return malformedTextMessagePropertiesText();
    }
    return QString();
}

// Only the named fields are overwritten; any other stored property, such as reactions, stays as it
// was.
void UpdateTextMessageRequestHandler::applyChange(TextMessage *textMessage, qint64 now)
{
    textMessage->setTextMessageType(m_request.textMessageType());
    textMessage->setTextMarkupType(m_request.textMarkupType());
    textMessage->setText(m_request.text());
    const TextMessageProperties &given = m_givenProperties;
    TextMessageProperties &stored = textMessage->properties();
    // The edit time is the server's now, never a value from the client.
    stored.setLastEditedUtcMillis(now);
    stored.setPriority(given.priority());
    stored.setIssueType(given.issueType());
    stored.setIssueStatus(given.issueStatus());
    stored.setIssueAssignees(given.issueAssignees());
    stored.setDateTimeDuration(given.dateTimeDuration());
    stored.setRepliedToTextMessageId(given.repliedToTextMessageId());
}

// The success answer carries only the edited message's id.
client_server_protocol::Response *UpdateTextMessageRequestHandler::createSuccessResponse(
    const TextMessage &textMessage) const
{
    return new client_server_protocol::UpdateTextMessageResponse(m_request.requestId(), textMessage.textMessageId());
}

} // namespace network_message_processor_impl
