/*
 * Turns engine events about rooms, messages and attachments into the JSON events of one user's web
 * stream. JsonEventMapper::map switches on the engine event type and drops anything in a room the
 * user is not a member of. For message changes it appends the messages' event, then an update of
 * affected parent messages, then one RoomUpdated per room touched. JsonEventMappingCache loads
 * members, rooms and message JSON from the engine on first use and keeps them by id, so a fresh
 * one is needed for each engine event.
 */
#include "http_request_processor/impl/websockets/json_event_mapper.h"

#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/events/attachment_updated_engine_event.h"
#include "engine/events/room_created_engine_event.h"
#include "engine/events/room_deleted_engine_event.h"
#include "engine/events/room_updated_engine_event.h"
#include "engine/events/text_message_deleted_engine_event.h"
#include "engine/events/text_messages_created_engine_event.h"
#include "engine/events/text_messages_updated_engine_event.h"
#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "http_request_processor/impl/json_forms.h"
#include "permission_watchers/room_display_names/rooms_display_names_watcher.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/attachment/attachment_set.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/summary/unread_text_messages_summary.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_set.h"

#include <QtCore/QJsonArray>

namespace http_request_processor_impl {

const FlatSet<qint64> &JsonEventMappingCache::roomMembers(qint64 roomId)
{
    // Loaded from the engine on the first ask; later streams of the same delivery get the stored
    // set, so the engine is read once per room.
    auto it = m_roomMembers.find(roomId);
    if (it == m_roomMembers.end()) {
        it = m_roomMembers.insert(roomId, m_engine->userToRoomRelationEngine()->userIdsByRoomId(roomId));
    }
    return it.value();
}

const QJsonObject &JsonEventMappingCache::textMessageJson(const TextMessage &textMessage)
{
    // Keyed by message id only, so every stream asking for the same message in this delivery
    // shares one JSON object.
    auto it = m_textMessageJsons.find(textMessage.textMessageId());
    if (it == m_textMessageJsons.end()) {
        const qint64 textMessageId = textMessage.textMessageId();
        const AttachmentSet attachments = m_engine->attachmentEngine()->selectAttachmentsByTextMessageId(textMessageId);
        // Comments have no comments of their own; asking for them would only log a refusal.
        const qint32 commentCount = textMessage.isInDiscussion()
                                        ? 0
                                        : qint32(m_engine->textMessageEngine()->discussionTextMessageIds(textMessageId)
                                                     .values()
                                                     .size());
        it = m_textMessageJsons.insert(textMessageId, textMessageToJson(textMessage, attachments, commentCount));
    }
    return it.value();
}

std::optional<TextMessage> JsonEventMappingCache::findTextMessage(qint64 textMessageId)
{
    // Not cached: each call reads the engine again, and a null message from the engine becomes
    // nullopt.
    const TextMessage textMessage = m_engine->textMessageEngine()->findTextMessageByTextMessageId(textMessageId);
    if (textMessage.isNull()) {
        return std::nullopt;
    }
    return textMessage;
}

const Room &JsonEventMappingCache::room(qint64 roomId)
{
    auto it = m_rooms.find(roomId);
    if (it == m_rooms.end()) {
        // A missing room is stored too, as the null room, so repeated asks for it do not reach the
        // engine again.
        it = m_rooms.insert(roomId, m_engine->roomEngine()->findRoomByRoomId(roomId));
    }
    return it.value();
}

JsonEvent JsonEventMappingCache::textMessagesEvent(JsonEventType type, const QList<qint64> &textMessageIds,
                                                   const QJsonObject &data)
{
    // The key is the type and the exact ordered id list: for created ids [5, 7] it is (0, [5, 7]),
    // while a stream that sees only message 5 gets key (0, [5]) and its own text.
    const QPair<qint32, QList<qint64>> key(qint32(type.value()), textMessageIds);
    auto it = m_textMessagesEventTexts.find(key);
    if (it == m_textMessagesEventTexts.end()) {
        it = m_textMessagesEventTexts.insert(key, JsonEvent(type, data).toJsonText());
    }
    // toJsonText returns the stored text, so data passed by later callers with the same key is
    // kept only for data() and is not serialized again.
    return JsonEvent(type, data, it.value());
}

QString JsonEventMappingCache::roomDisplayName(const EngineEvent &event, qint64 roomId, qint64 viewerId)
{
    RoomsDisplayNamesWatcher *displayNames = RoomsDisplayNamesWatcher::instance(m_engine);
    // Compared by address, so the watcher is fed each delivered event once, even when many streams
    // ask for names of several rooms.
    if (m_displayNamesEvent != &event) {
        // The watcher takes an event it has handled already without a change.
        displayNames->onEngineEvent(event);
        m_displayNamesEvent = &event;
    }
    return displayNames->roomDisplayName(roomId, viewerId);
}

QList<JsonEvent> JsonEventMapper::map(const EngineEvent &event) const
{
    // A fresh cache for this call alone, so nothing it loads is shared with other streams.
    JsonEventMappingCache cache(m_engine);
    return map(event, cache);
}

QList<JsonEvent> JsonEventMapper::map(const EngineEvent &event, JsonEventMappingCache &cache) const
{
    QList<JsonEvent> events;
    switch (event.type().value()) {
    case EngineEventType::RoomCreatedEngineEvent:
    case EngineEventType::RoomUpdatedEngineEvent: {
        // Both room events carry the room id, read from whichever subclass the type names; the
        // JSON event type follows the same choice.
        const bool isCreated = event.type() == EngineEventType::RoomCreatedEngineEvent;
        const qint64 roomId = isCreated ? static_cast<const RoomCreatedEngineEvent &>(event).roomId()
                                        : static_cast<const RoomUpdatedEngineEvent &>(event).roomId();
        if (isMember(roomId, cache)) {
            // The unread summary covers all the user's rooms; only this room's count is taken from
            // it.
            const UnreadTextMessagesSummary unread =
                m_engine->textMessageEngine()->unreadTextMessagesSummaryByUserId(m_userId);
            events.append(JsonEvent(isCreated ? JsonEventType::RoomCreated : JsonEventType::RoomUpdated,
                                    QJsonObject{{QStringLiteral("room"), roomJson(event, roomId, unread, cache)}}));
        }
        break;
    }
    case EngineEventType::RoomDeletedEngineEvent: {
        // The memberships are gone by now: the event names whom to tell.
        const auto &deleted = static_cast<const RoomDeletedEngineEvent &>(event);
        if (deleted.usersToNotify().contains(m_userId)) {
            events.append(JsonEvent(JsonEventType::RoomDeleted, QJsonObject{{QStringLiteral("roomId"), deleted.roomId()}}));
        }
        break;
    }
    case EngineEventType::TextMessagesCreatedEngineEvent: {
        QJsonArray created;
        QList<qint64> createdIds;
        QJsonArray parents;
        QList<qint64> parentIds;
        FlatSet<qint64> roomIds;
        // Messages in rooms the user is not in are skipped one by one, so a batch may yield a
        // partial event or none.
        for (const TextMessage &textMessage : static_cast<const TextMessagesCreatedEngineEvent &>(event).textMessages()) {
            if (!isMember(textMessage.roomId(), cache)) {
                continue;
            }
            created.append(cache.textMessageJson(textMessage));
            createdIds.append(textMessage.textMessageId());
            // A parent id of 0 marks a top-level message; a comment's parent is sent as updated,
            // with its comment count read now.
            if (textMessage.parentTextMessageId() != 0) {
                const QJsonObject parent = visibleTextMessageJson(textMessage.parentTextMessageId(), cache);
                // An empty object means the parent is gone or not visible to the user, and it is
                // left out.
                if (!parent.isEmpty()) {
                    parents.append(parent);
                    parentIds.append(textMessage.parentTextMessageId());
                }
            }
            // A set, so three new messages in one room give one RoomUpdated for it.
            roomIds.insert(textMessage.roomId());
        }
        // Created messages go before the parents' update and before room updates, the order the
        // client receives them.
        if (!created.isEmpty()) {
            events.append(cache.textMessagesEvent(JsonEventType::TextMessagesCreated, createdIds,
                                                  QJsonObject{{QStringLiteral("messages"), created}}));
        }
        if (!parents.isEmpty()) {
            events.append(cache.textMessagesEvent(JsonEventType::TextMessagesUpdated, parentIds,
                                                  QJsonObject{{QStringLiteral("messages"), parents}}));
        }
        appendRoomUpdates(event, roomIds, &events, cache);
        break;
    }
    case EngineEventType::TextMessagesUpdatedEngineEvent: {
        QJsonArray updated;
        QList<qint64> updatedIds;
        FlatSet<qint64> roomIds;
        for (const TextMessage &textMessage : static_cast<const TextMessagesUpdatedEngineEvent &>(event).textMessages()) {
            // Same filtering as for created messages; no parent is re-sent for an update.
            if (!isMember(textMessage.roomId(), cache)) {
                continue;
            }
            updated.append(cache.textMessageJson(textMessage));
            updatedIds.append(textMessage.textMessageId());
            roomIds.insert(textMessage.roomId());
        }
        if (!updated.isEmpty()) {
            events.append(cache.textMessagesEvent(JsonEventType::TextMessagesUpdated, updatedIds,
                                                  QJsonObject{{QStringLiteral("messages"), updated}}));
        }
        appendRoomUpdates(event, roomIds, &events, cache);
        break;
    }
    case EngineEventType::TextMessageDeletedEngineEvent: {
        const TextMessage &deleted = static_cast<const TextMessageDeletedEngineEvent &>(event).textMessage();
        if (!isMember(deleted.roomId(), cache)) {
            break;
        }
        // parentMessageId is 0 when a top-level message was deleted.
        events.append(JsonEvent(JsonEventType::TextMessageDeleted,
                                QJsonObject{{QStringLiteral("roomId"), deleted.roomId()},
                                            {QStringLiteral("messageId"), deleted.textMessageId()},
                                            {QStringLiteral("parentMessageId"), deleted.parentTextMessageId()}}));
        if (deleted.parentTextMessageId() != 0) {
            // The parent, if still there and visible, is re-sent with its comment count read after
            // the deletion.
            const QJsonObject parent = visibleTextMessageJson(deleted.parentTextMessageId(), cache);
            if (!parent.isEmpty()) {
                events.append(JsonEvent(JsonEventType::TextMessagesUpdated,
                                        QJsonObject{{QStringLiteral("messages"), QJsonArray{parent}}}));
            }
        }
        // The deleted message's room is re-sent with the user's current unread count and display
        // name.
        appendRoomUpdates(event, FlatSet<qint64>{deleted.roomId()}, &events, cache);
        break;
    }
    case EngineEventType::AttachmentUpdatedEngineEvent: {
        const Attachment &attachment = static_cast<const AttachmentUpdatedEngineEvent &>(event).attachment();
        // Other attachment states send nothing; once the attachment is ready its message is
        // re-sent, with its attachment list read now.
        if (attachment.attachmentState() != AttachmentState::ReadyForDownloadFromServerToClient) {
            break;
        }
        // Visibility follows the message the attachment belongs to.
        const QJsonObject message = visibleTextMessageJson(attachment.textMessageId(), cache);
        if (!message.isEmpty()) {
            events.append(JsonEvent(JsonEventType::TextMessagesUpdated,
                                    QJsonObject{{QStringLiteral("messages"), QJsonArray{message}}}));
        }
        break;
    }
    // Any other engine event type yields no stream events.
    default:
        break;
    }
    return events;
}

bool JsonEventMapper::isMember(qint64 roomId, JsonEventMappingCache &cache) const
{
    return cache.roomMembers(roomId).contains(m_userId);
}

QJsonObject JsonEventMapper::roomJson(const EngineEvent &event, qint64 roomId, const UnreadTextMessagesSummary &unread,
                                      JsonEventMappingCache &cache) const
{
    const Room &room = cache.room(roomId);
    // A room the engine no longer has gives an empty object, which appendRoomUpdates leaves out.
    if (room.isNull()) {
        return {};
    }
    // The display name depends on the viewer, so this JSON is not shared between streams the way
    // message JSON is.
    return roomToJson(room, cache.roomDisplayName(event, roomId, m_userId), unread.unreadTextMessageCount(roomId));
}

QJsonObject JsonEventMapper::visibleTextMessageJson(qint64 textMessageId, JsonEventMappingCache &cache) const
{
    const std::optional<TextMessage> textMessage = cache.findTextMessage(textMessageId);
    // Both a missing message and one in a room the user is not in give the same empty object.
    if (!textMessage || !isMember(textMessage->roomId(), cache)) {
        return {};
    }
    return cache.textMessageJson(*textMessage);
}

void JsonEventMapper::appendRoomUpdates(const EngineEvent &event, const FlatSet<qint64> &roomIds,
                                        QList<JsonEvent> *events, JsonEventMappingCache &cache) const
{
    if (roomIds.values().isEmpty()) {
        return;
    }
    const UnreadTextMessagesSummary unread = m_engine->textMessageEngine()->unreadTextMessagesSummaryByUserId(m_userId);
    for (const qint64 roomId : roomIds.values()) {
        const QJsonObject room = roomJson(event, roomId, unread, cache);
        if (!room.isEmpty()) {
            events->append(JsonEvent(JsonEventType::RoomUpdated, QJsonObject{{QStringLiteral("room"), room}}));
        }
    }
}

} // namespace http_request_processor_impl
