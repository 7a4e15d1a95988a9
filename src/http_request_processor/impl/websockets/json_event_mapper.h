#pragma once

#include "http_request_processor/impl/websockets/json_event.h"
#include "persistent_data_entities/entity_ids/flat_set.h"
#include "persistent_data_entities/room/room.h"

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <optional>

class Engine;
class EngineEvent;
class TextMessage;
class UnreadTextMessagesSummary;

namespace http_request_processor_impl {

// What the mapping of one engine event reads or makes that is the same for
// every stream: room members, rooms, the JSON of messages and the text of an
// event about the same messages. One lives for one delivery of an event to all
// streams, so each is made once however many streams there are; it must not
// outlive the event, since the next change may alter them.
class JsonEventMappingCache
{
public:
    explicit JsonEventMappingCache(Engine *engine)
        : m_engine(engine)
    {
    }

    const FlatSet<qint64> &roomMembers(qint64 roomId);
    // The message's JSON with its attachments and, for a top-level message,
    // its comment count.
    const QJsonObject &textMessageJson(const TextMessage &textMessage);
    // By id; nullopt when there is no such message.
    std::optional<TextMessage> findTextMessage(qint64 textMessageId);
    // By id; the null room when there is none.
    const Room &room(qint64 roomId);
    // The event of that type about exactly these messages, with its text made
    // once: the messages' JSON holds nothing that depends on the reader.
    JsonEvent textMessagesEvent(JsonEventType type, const QList<qint64> &textMessageIds, const QJsonObject &data);
    // The room's display name for the viewer, after the display-name watcher
    // has taken the event into account: listeners of an event run in
    // connection order, and the watcher's own turn may come after the streams'.
    QString roomDisplayName(const EngineEvent &event, qint64 roomId, qint64 viewerId);

private:
    Engine *m_engine;
    QHash<qint64, FlatSet<qint64>> m_roomMembers;
    QHash<qint64, QJsonObject> m_textMessageJsons;
    QHash<qint64, Room> m_rooms;
    QHash<QPair<qint32, QList<qint64>>, QString> m_textMessagesEventTexts;
    // The event the watcher was brought up to date with, once per delivery.
    const EngineEvent *m_displayNamesEvent = nullptr;
};

// Turns engine events into the events of one user's stream, leaving out what
// the user may not see (rooms the user is not a member of). Main thread only.
class JsonEventMapper
{
public:
    JsonEventMapper(Engine *engine, qint64 userId)
        : m_engine(engine)
        , m_userId(userId)
    {
    }

    qint64 userId() const { return m_userId; }

    // The user's events for the engine event, in the order they are sent;
    // empty for an event the user does not see or that is not streamed.
    QList<JsonEvent> map(const EngineEvent &event, JsonEventMappingCache &cache) const;
    QList<JsonEvent> map(const EngineEvent &event) const;

private:
    bool isMember(qint64 roomId, JsonEventMappingCache &cache) const;
    // Empty when there is no such room.
    QJsonObject roomJson(const EngineEvent &event, qint64 roomId, const UnreadTextMessagesSummary &unread,
                         JsonEventMappingCache &cache) const;
    // Empty when there is no such message or the user is not in its room.
    QJsonObject visibleTextMessageJson(qint64 textMessageId, JsonEventMappingCache &cache) const;
    void appendRoomUpdates(const EngineEvent &event, const FlatSet<qint64> &roomIds, QList<JsonEvent> *events,
                           JsonEventMappingCache &cache) const;

    Engine *m_engine;
    qint64 m_userId;
};

} // namespace http_request_processor_impl
