/*
 * Finds the first entity a protocol request names that the engine does not store, and returns its
 * not-found text. The request's type is found by trying dynamic_cast against each known request
 * class in turn. Other request types, and a null engine, give an empty text. Lists of ids are
 * checked in order and stop at the first miss.
 */
#include "http_request_processor/impl/missing_request_target.h"

#include "client_server_protocol/attachment/attachments_request.h"
#include "client_server_protocol/attachment/create_attachment_request.h"
#include "client_server_protocol/text_message/create_text_message_request.h"
#include "client_server_protocol/text_message/delete_text_message_request.h"
#include "client_server_protocol/text_message/set_text_messages_read_timestamps_request.h"
#include "client_server_protocol/text_message/text_messages_in_room_request.h"
#include "client_server_protocol/user/user_thumbnails_request.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/user/user.h"

namespace http_request_processor_impl {

namespace {

namespace csp = client_server_protocol;

// An empty text means the message exists.
QString missingTextMessage(qint64 textMessageId, Engine *engine)
{
    return engine->textMessageEngine()->findTextMessageByTextMessageId(textMessageId).isNull()
               ? EngineError::textMessageNotFound(textMessageId)
               : QString();
}

// A message's parent (when it has one) is named before its room: a comment
// route finds the room through the parent.
QString missingRoomOrParent(qint64 roomId, qint64 parentTextMessageId, Engine *engine)
{
    // Ids of 0 or less mean the message has no parent, so only the room is checked. When both a
    // parent 7 and the room are missing, the text names message 7.
    if (parentTextMessageId > 0) {
        const QString missingParent = missingTextMessage(parentTextMessageId, engine);
        if (!missingParent.isEmpty()) {
            return missingParent;
        }
    }
    return engine->roomEngine()->findRoomByRoomId(roomId).isNull() ? EngineError::roomNotFound(roomId) : QString();
}

} // namespace

QString missingRequestTarget(const csp::Request &request, Engine *engine)
{
    // With no engine nothing can be looked up, so nothing is reported missing.
    if (!engine) {
        return QString();
    }
    if (const auto *create = dynamic_cast<const csp::CreateTextMessageRequest *>(&request)) {
        return missingRoomOrParent(create->roomId(), create->parentTextMessageId(), engine);
    }
    if (const auto *page = dynamic_cast<const csp::TextMessagesInRoomRequest *>(&request)) {
        return missingRoomOrParent(page->roomId(), page->parentTextMessageId(), engine);
    }
    if (const auto *deletion = dynamic_cast<const csp::DeleteTextMessageRequest *>(&request)) {
        return missingTextMessage(deletion->textMessageId(), engine);
    }
    if (const auto *read = dynamic_cast<const csp::SetTextMessagesReadTimestampsRequest *>(&request)) {
        // The ids are checked in the request's order, and the text names the first one not found.
        for (const qint64 id : read->textMessageIds()) {
            const QString missing = missingTextMessage(id, engine);
            if (!missing.isEmpty()) {
                return missing;
            }
        }
        return QString();
    }
    if (const auto *attach = dynamic_cast<const csp::CreateAttachmentRequest *>(&request)) {
        // -1 names the sender's last message of the room, whichever it is.
        return attach->textMessageId() == -1 ? QString() : missingTextMessage(attach->textMessageId(), engine);
    }
    if (const auto *attachments = dynamic_cast<const csp::AttachmentsRequest *>(&request)) {
        // The ids are checked in the order values() yields them; only the first missing one is
        // named.
        for (const qint64 id : attachments->attachmentIds().values()) {
            if (engine->attachmentEngine()->findAttachmentByAttachmentId(id).isNull()) {
                return EngineError::attachmentNotFound(id);
            }
        }
        return QString();
    }
    if (const auto *thumbnails = dynamic_cast<const csp::UserThumbnailsRequest *>(&request)) {
        // Same as the attachments: the first user id not found is named.
        for (const qint64 id : thumbnails->userIds().values()) {
            if (engine->userEngine()->findUserByUserId(id).isNull()) {
                return EngineError::userNotFound(id);
            }
        }
        return QString();
    }
    // Request types not listed here name no entity checked by this function.
    return QString();
}

} // namespace http_request_processor_impl
