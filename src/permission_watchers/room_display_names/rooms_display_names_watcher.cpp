#include "permission_watchers/room_display_names/rooms_display_names_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/events/engine_event.h"
#include "engine/events/room_deleted_engine_event.h"
#include "engine/events/room_updated_engine_event.h"
#include "engine/events/server_property_changed_engine_event.h"
#include "engine/events/user_to_room_relation_created_engine_event.h"
#include "engine/events/user_to_room_relation_deleted_engine_event.h"
#include "engine/events/user_updated_engine_event.h"
#include "engine/room_engine.h"
#include "engine/server_property_engine.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "permission_watchers/administration/can_see_other_users_properties_personal_details_permission_watcher.h"
#include "persistent_data_entities/entity_ids/flat_set.h"
#include "persistent_data_entities/permissions/global_permissions.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/server_property/server_property.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_set.h"

#include <QtCore/QDebug>
#include <QtCore/QList>

#include <optional>
#include <utility>

namespace rooms_display_names_watcher_detail {

const QString &instanceObjectName()
{
    static const QString name = QStringLiteral("RoomsDisplayNamesWatcher::instance");
    return name;
}

// A room's members as viewers may see them: with every detail, and with the
// personal details removed (as in the user records of a viewer who may not
// see them, made on first need), in the same order.
struct RoomMembers
{
    UserSet full;
    std::optional<UserSet> stripped;

    const UserSet &shown(bool maySeeDetails)
    {
        if (maySeeDetails) {
            return full;
        }
        if (!stripped) {
            stripped = full;
            stripped->removePersonalDetails(FlatSet<qint64>());
        }
        return *stripped;
    }
};

RoomMembers roomMembers(qint64 roomId, Engine *engine)
{
    return RoomMembers{engine->userEngine()->selectUsersByRoomId(roomId), std::nullopt};
}

// Whether the viewer may see other users' personal details. The viewer's
// record is taken from the members when it is among them.
bool maySeePersonalDetails(qint64 viewerId, const RoomMembers &members, const GlobalPermissions &basic, Engine *engine)
{
    User viewer = members.full.find(viewerId);
    if (viewer.isNull()) {
        viewer = engine->userEngine()->findUserByUserId(viewerId);
    }
    return CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher::isGranted(viewer, basic);
}

// The naming rule for a room without a public name of its own: the members'
// display names (in a private room all but the viewer's). A viewer who may
// not see other users' personal details gets every name as the stripped
// records give it; in a public room its own as well, so that the name is the
// same for every such viewer and one string serves them all.
QString nameFromMembers(const Room &room, qint64 viewerId, RoomMembers &members, bool maySeeDetails)
{
    const bool isPublic = room.roomType() == RoomType::Public;
    QString result;
    for (const User &user : members.shown(maySeeDetails)) {
        if (!isPublic && user.userId() == viewerId) {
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

bool hasOwnName(const Room &room)
{
    return room.roomType() == RoomType::Public && !room.roomName().isEmpty();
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
    using namespace rooms_display_names_watcher_detail;
    if (hasOwnName(room)) {
        return room.roomName();
    }
    RoomMembers members = roomMembers(room.roomId(), engine);
    const GlobalPermissions basic = engine->serverPropertyEngine()->basicGlobalPermissions();
    return nameFromMembers(room, myUserId, members, maySeePersonalDetails(myUserId, members, basic, engine));
}

void RoomsDisplayNamesWatcher::updateRoomDisplayNames(qint64 roomId)
{
    using namespace rooms_display_names_watcher_detail;
    const auto cachedRoom = m_roomDisplayNames.find(roomId);
    if (cachedRoom == m_roomDisplayNames.end()) {
        return;
    }
    const Room room = m_engine->roomEngine()->findRoomByRoomId(roomId);
    // The members and the basic layer are read once for the whole refresh.
    // A public room has one name for the viewers who may see personal
    // details and one for those who may not: each computed once, and the
    // changed entries share these strings.
    std::optional<RoomMembers> members;
    GlobalPermissions basic;
    QString sharedNames[2];

    const FlatSet<qint64> memberIds = m_engine->userToRoomRelationEngine()->userIdsByRoomId(roomId);
    QList<qint64> changedViewers;
    for (const qint64 memberId : memberIds.values()) {
        const auto cached = cachedRoom->find(memberId);
        if (cached == cachedRoom->end() || cached->isNull()) {
            continue;
        }
        QString name;
        if (room.isNull()) {
            name = computeRoomDisplayName(roomId, memberId, m_engine);
        } else if (hasOwnName(room)) {
            name = room.roomName();
        } else {
            if (!members) {
                members = roomMembers(roomId, m_engine);
                basic = m_engine->serverPropertyEngine()->basicGlobalPermissions();
            }
            const bool maySeeDetails = maySeePersonalDetails(memberId, *members, basic, m_engine);
            if (room.roomType() == RoomType::Public) {
                QString &sharedName = sharedNames[maySeeDetails ? 1 : 0];
                if (sharedName.isNull()) {
                    sharedName = nameFromMembers(room, memberId, *members, maySeeDetails);
                }
                name = sharedName;
            } else {
                name = nameFromMembers(room, memberId, *members, maySeeDetails);
            }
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
    // Who may see other users' personal details may have changed for anyone.
    case EngineEventType::ServerPropertyChangedEngineEvent:
        if (static_cast<const ServerPropertyChangedEngineEvent &>(engineEvent).serverProperty().type()
            == ServerPropertyType::BasicGlobalPermissions) {
            const QList<qint64> roomIds = m_roomDisplayNames.keys();
            for (const qint64 roomId : roomIds) {
                updateRoomDisplayNames(roomId);
            }
        }
        break;
    default:
        break;
    }
}
