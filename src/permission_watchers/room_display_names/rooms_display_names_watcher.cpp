#include "permission_watchers/room_display_names/rooms_display_names_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/events/engine_event.h"
#include "engine/events/room_deleted_engine_event.h"
#include "engine/events/room_updated_engine_event.h"
#include "engine/events/user_to_room_relation_created_engine_event.h"
#include "engine/events/user_to_room_relation_deleted_engine_event.h"
#include "engine/events/user_updated_engine_event.h"
#include "engine/room_engine.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_set.h"

#include <QtCore/QDebug>
#include <QtCore/QList>

#include <utility>

namespace rooms_display_names_watcher_detail {

const QString &instanceObjectName()
{
    static const QString name = QStringLiteral("RoomsDisplayNamesWatcher::instance");
    return name;
}

} // namespace rooms_display_names_watcher_detail

RoomsDisplayNamesWatcher::RoomsDisplayNamesWatcher(Engine *engine)
    : QObject(engine)
    , m_engine(engine)
{
    connect(m_engine, &Engine::engineEvent, this, &RoomsDisplayNamesWatcher::onEngineEvent);
    // Names cached since the last commit may rest on changes that are gone.
    connect(m_engine, &Engine::writesLost, this, [this] { m_roomDisplayNames.clear(); });
    setObjectName(rooms_display_names_watcher_detail::instanceObjectName());
}

RoomsDisplayNamesWatcher *RoomsDisplayNamesWatcher::instance(Engine *engine)
{
    const QString &name = rooms_display_names_watcher_detail::instanceObjectName();
    if (RoomsDisplayNamesWatcher *watcher =
            engine->findChild<RoomsDisplayNamesWatcher *>(name, Qt::FindDirectChildrenOnly)) {
        return watcher;
    }
    return new RoomsDisplayNamesWatcher(engine);
}

QString RoomsDisplayNamesWatcher::roomDisplayName(qint64 roomId, qint64 myUserId)
{
    const auto room = m_roomDisplayNames.constFind(roomId);
    if (room != m_roomDisplayNames.cend()) {
        const QString cached = room->value(myUserId);
        if (!cached.isNull()) {
            return cached;
        }
    }
    const QString name = computeRoomDisplayName(roomId, myUserId, m_engine);
    m_roomDisplayNames[roomId].insert(myUserId, name);
    return name;
}

QString RoomsDisplayNamesWatcher::computeRoomDisplayName(qint64 roomId, qint64 myUserId, Engine *engine)
{
    const Room room = engine->roomEngine()->findRoomByRoomId(roomId);
    if (room.isNull()) {
        qCritical().noquote() << EngineError::roomNotFound(roomId);
        return QString::number(roomId);
    }
    return computeRoomDisplayName(room, myUserId, engine);
}

QString RoomsDisplayNamesWatcher::computeRoomDisplayName(const Room &room, qint64 myUserId, Engine *engine)
{
    const bool isPublic = room.roomType() == RoomType::Public;
    if (isPublic && !room.roomName().isEmpty()) {
        return room.roomName();
    }
    QString result;
    for (const User &user : engine->userEngine()->selectUsersByRoomId(room.roomId())) {
        if (!isPublic && user.userId() == myUserId) {
            continue;
        }
        if (!result.isEmpty()) {
            result += QLatin1String(", ");
        }
        result += user.displayName();
    }
    if (result.isEmpty()) {
        return QString::number(room.roomId());
    }
    return result;
}

void RoomsDisplayNamesWatcher::updateRoomDisplayNames(qint64 roomId)
{
    const auto cachedRoom = m_roomDisplayNames.find(roomId);
    if (cachedRoom == m_roomDisplayNames.end()) {
        return;
    }
    const Room room = m_engine->roomEngine()->findRoomByRoomId(roomId);
    // Everyone sees a public room under the same name: it is computed once
    // for the whole refresh, and the changed entries share that one string.
    const bool isSameForEveryViewer = !room.isNull() && room.roomType() == RoomType::Public;
    QString sharedName;

    const FlatSet<qint64> memberIds = m_engine->userToRoomRelationEngine()->userIdsByRoomId(roomId);
    QList<qint64> changedViewers;
    for (const qint64 memberId : memberIds.values()) {
        const auto cached = cachedRoom->find(memberId);
        if (cached == cachedRoom->end() || cached->isNull()) {
            continue;
        }
        QString name;
        if (isSameForEveryViewer) {
            if (sharedName.isNull()) {
                sharedName = computeRoomDisplayName(room, memberId, m_engine);
            }
            name = sharedName;
        } else {
            name = computeRoomDisplayName(roomId, memberId, m_engine);
        }
        if (name != *cached) {
            *cached = name;
            changedViewers.append(memberId);
        }
    }
    // Receivers may ask for names again: the walk is over before the first signal.
    for (auto viewer = changedViewers.crbegin(); viewer != changedViewers.crend(); ++viewer) {
        emit roomDisplayNameChanged(roomId, *viewer);
    }
}

qsizetype RoomsDisplayNamesWatcher::cachedNameCount() const
{
    qsizetype count = 0;
    for (const QHash<qint64, QString> &viewers : m_roomDisplayNames) {
        count += viewers.size();
    }
    return count;
}

void RoomsDisplayNamesWatcher::onEngineEvent(const EngineEvent &engineEvent)
{
    switch (engineEvent.type().value()) {
    case EngineEventType::UserUpdatedEngineEvent: {
        const qint64 userId = static_cast<const UserUpdatedEngineEvent &>(engineEvent).user().userId();
        const FlatSet<qint64> roomIds = m_engine->userToRoomRelationEngine()->roomIdsByUserId(userId);
        for (const qint64 roomId : roomIds.values()) {
            updateRoomDisplayNames(roomId);
        }
        break;
    }
    case EngineEventType::RoomUpdatedEngineEvent:
        updateRoomDisplayNames(static_cast<const RoomUpdatedEngineEvent &>(engineEvent).roomId());
        break;
    // A room named after its members changes its name with them.
    case EngineEventType::UserToRoomRelationCreatedEngineEvent:
        updateRoomDisplayNames(static_cast<const UserToRoomRelationCreatedEngineEvent &>(engineEvent).roomId());
        break;
    case EngineEventType::UserToRoomRelationDeletedEngineEvent: {
        const auto &deleted = static_cast<const UserToRoomRelationDeletedEngineEvent &>(engineEvent);
        // The leaver's entry would no longer be kept current.
        const auto room = m_roomDisplayNames.find(deleted.roomId());
        if (room != m_roomDisplayNames.end()) {
            room->remove(deleted.userId());
            if (room->isEmpty()) {
                m_roomDisplayNames.erase(room);
            }
        }
        updateRoomDisplayNames(deleted.roomId());
        break;
    }
    case EngineEventType::RoomDeletedEngineEvent:
        m_roomDisplayNames.remove(static_cast<const RoomDeletedEngineEvent &>(engineEvent).roomId());
        break;
    default:
        break;
    }
}
