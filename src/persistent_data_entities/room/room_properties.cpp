/*
 * Converts RoomProperties to and from an ArgMap blob, and to debug text. The permission set is
 * nested as its own blob under key 1, so reading runs RoomPermissions::fromByteArray on that inner
 * blob.
 */
#include "persistent_data_entities/room/room_properties.h"

#include "qtaux/qtaux_core/serialization/arg_map.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

namespace {

// These numbers are the stored keys; renumbering one would make existing blobs read into the wrong
// member.
enum RoomPropertyKey : qint16 {
    SpecificRoomPermissionsKey = 1,
    AutoAddNewUsersToThisRoomKey = 2,
    CanUserSelfAddToThisRoomKey = 3,
    CanUserSelfRemoveFromThisRoomKey = 4,
};

} // namespace

QByteArray RoomProperties::toByteArray() const
{
    ArgMap map;
    map.setByteArray(SpecificRoomPermissionsKey, m_specificRoomPermissions.toByteArray());
    map.setBool(AutoAddNewUsersToThisRoomKey, m_autoAddNewUsersToThisRoom);
    map.setBool(CanUserSelfAddToThisRoomKey, m_canUserSelfAddToThisRoom);
    map.setBool(CanUserSelfRemoveFromThisRoomKey, m_canUserSelfRemoveFromThisRoom);
    return map.toByteArray();
}

RoomProperties RoomProperties::fromByteArray(const QByteArray &bytes)
{
    RoomProperties properties;
    ArgMap map;
    if (!ArgMap::fromByteArray(bytes, &map)) {
        // Unreadable outer bytes give the defaults: all-Inherited permissions, auto-add false,
        // self-add false and self-remove true.
        return properties;
    }
    // A missing key 1 passes an empty QByteArray. Whether ArgMap reads that as an empty map or as
    // unreadable bytes, RoomPermissions::fromByteArray gives all Inherited.
    properties.m_specificRoomPermissions =
        RoomPermissions::fromByteArray(map.byteArrayValue(SpecificRoomPermissionsKey, QByteArray()));
    properties.m_autoAddNewUsersToThisRoom =
        map.boolValue(AutoAddNewUsersToThisRoomKey, properties.m_autoAddNewUsersToThisRoom);
    properties.m_canUserSelfAddToThisRoom =
        map.boolValue(CanUserSelfAddToThisRoomKey, properties.m_canUserSelfAddToThisRoom);
    // Example: a blob without key 4 keeps the default true for m_canUserSelfRemoveFromThisRoom,
    // not false.
    properties.m_canUserSelfRemoveFromThisRoom =
        map.boolValue(CanUserSelfRemoveFromThisRoomKey, properties.m_canUserSelfRemoveFromThisRoom);
    return properties;
}

QString RoomProperties::toString() const
{
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("RoomProperties::toString")));
    builder.add(QStringLiteral("m_specificRoomPermissions.toString()"), m_specificRoomPermissions.toString());
    builder.addBool(QStringLiteral("m_autoAddNewUsersToThisRoom"), m_autoAddNewUsersToThisRoom);
    builder.addBool(QStringLiteral("m_canUserSelfAddToThisRoom"), m_canUserSelfAddToThisRoom);
    builder.addBool(QStringLiteral("m_canUserSelfRemoveFromThisRoom"), m_canUserSelfRemoveFromThisRoom);
    return builder.toString();
}
