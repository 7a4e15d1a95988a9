/*
 * Converts a member's room flags to and from an ArgMap blob, keyed by the small numbers of a
 * private enum, and prints them for debugging. toByteArray writes every key. fromByteArray reads
 * each flag with the field's current default as its fallback, so blobs without some keys still
 * load. The personal permissions are nested as their own blob under key 5 and parsed by
 * RoomPermissions.
 */
#include "persistent_data_entities/room/user_to_room_relation_properties.h"

#include "qtaux/qtaux_core/serialization/arg_map.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

namespace {

// These numbers are part of the stored blob: changing or reusing one makes earlier blobs load into
// the wrong field or fall back to the default.
enum RelationPropertyKey : qint16 {
    IsModeratorKey = 1,
    IsArchivedKey = 2,
    IsPinnedKey = 3,
    IsNotificationsMutedKey = 4,
    PersonalRoomPermissionsKey = 5,
};

} // namespace

QByteArray UserToRoomRelationProperties::toByteArray() const
{
    ArgMap map;
    map.setBool(IsModeratorKey, m_isModerator);
    map.setBool(IsArchivedKey, m_isArchived);
    map.setBool(IsPinnedKey, m_isPinned);
    map.setBool(IsNotificationsMutedKey, m_isNotificationsMuted);
    map.setByteArray(PersonalRoomPermissionsKey, m_personalRoomPermissions.toByteArray());
    return map.toByteArray();
}

UserToRoomRelationProperties UserToRoomRelationProperties::fromByteArray(const QByteArray &bytes)
{
    UserToRoomRelationProperties properties;
    ArgMap map;
    if (!ArgMap::fromByteArray(bytes, &map)) {
        // An unparseable blob gives the all-false record with default-constructed permissions
        // rather than an error.
        return properties;
    }
    properties.m_isModerator = map.boolValue(IsModeratorKey, properties.m_isModerator);
    properties.m_isArchived = map.boolValue(IsArchivedKey, properties.m_isArchived);
    properties.m_isPinned = map.boolValue(IsPinnedKey, properties.m_isPinned);
    properties.m_isNotificationsMuted = map.boolValue(IsNotificationsMutedKey, properties.m_isNotificationsMuted);
    properties.m_personalRoomPermissions =
        RoomPermissions::fromByteArray(map.byteArrayValue(PersonalRoomPermissionsKey, QByteArray()));
    return properties;
}

QString UserToRoomRelationProperties::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("UserToRoomRelationProperties::toString")));
    builder.addBool(QStringLiteral("m_isModerator"), m_isModerator);
    builder.addBool(QStringLiteral("m_isArchived"), m_isArchived);
    builder.addBool(QStringLiteral("m_isPinned"), m_isPinned);
    builder.addBool(QStringLiteral("m_isNotificationsMuted"), m_isNotificationsMuted);
    builder.add(QStringLiteral("m_personalRoomPermissions.toString()"), m_personalRoomPermissions.toString());
    return builder.toString();
}
