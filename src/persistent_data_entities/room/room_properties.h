#pragma once

#include "persistent_data_entities/permissions/room_permissions.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

// The extensible properties of a room.
//
// Byte form: an ArgMap that always holds key 1 (the room's own permission set
// as the ByteArray of its blob) and the Bools 2 (auto-add new users),
// 3 (users may add themselves) and 4 (users may remove themselves). Reading
// keeps a member's default when its key is missing or holds another type.
class RoomProperties
{
public:
    RoomProperties() = default;

    // The room's own layer, restrictive, between the basic set of the room's
    // type and a member's personal set.
    const RoomPermissions &specificRoomPermissions() const { return m_specificRoomPermissions; }
    void setSpecificRoomPermissions(const RoomPermissions &value) { m_specificRoomPermissions = value; }
    bool autoAddNewUsersToThisRoom() const { return m_autoAddNewUsersToThisRoom; }
    void setAutoAddNewUsersToThisRoom(bool value) { m_autoAddNewUsersToThisRoom = value; }
    bool canUserSelfAddToThisRoom() const { return m_canUserSelfAddToThisRoom; }
    void setCanUserSelfAddToThisRoom(bool value) { m_canUserSelfAddToThisRoom = value; }
    bool canUserSelfRemoveFromThisRoom() const { return m_canUserSelfRemoveFromThisRoom; }
    void setCanUserSelfRemoveFromThisRoom(bool value) { m_canUserSelfRemoveFromThisRoom = value; }

    QByteArray toByteArray() const;
    // Bytes that are not an ArgMap give the default record.
    [[nodiscard]] static RoomProperties fromByteArray(const QByteArray &bytes);

    QString toString() const;

private:
    RoomPermissions m_specificRoomPermissions;
    bool m_autoAddNewUsersToThisRoom = false;
    bool m_canUserSelfAddToThisRoom = false;
    bool m_canUserSelfRemoveFromThisRoom = true;
};
