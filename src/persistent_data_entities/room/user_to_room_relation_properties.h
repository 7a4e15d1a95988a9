#pragma once

#include "persistent_data_entities/permissions/room_permissions.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

// A member's own flags in a room and the member's personal permission layer.
//
// Byte form: an ArgMap that always holds the Bools 1 (moderator),
// 2 (archived), 3 (pinned), 4 (notifications muted) and key 5, the personal
// permission set as the ByteArray of its blob. Reading keeps a member's
// default when its key is missing or holds another type.
class UserToRoomRelationProperties
{
public:
    UserToRoomRelationProperties() = default;

    bool isModerator() const { return m_isModerator; }
    void setIsModerator(bool value) { m_isModerator = value; }
    bool isArchived() const { return m_isArchived; }
    void setIsArchived(bool value) { m_isArchived = value; }
    bool isPinned() const { return m_isPinned; }
    void setIsPinned(bool value) { m_isPinned = value; }
    bool isNotificationsMuted() const { return m_isNotificationsMuted; }
    void setIsNotificationsMuted(bool value) { m_isNotificationsMuted = value; }
    // The member's personal layer, on top of the room's own set.
    const RoomPermissions &personalRoomPermissions() const { return m_personalRoomPermissions; }
    void setPersonalRoomPermissions(const RoomPermissions &value) { m_personalRoomPermissions = value; }

    QByteArray toByteArray() const;
    // Bytes that are not an ArgMap give the default record.
    [[nodiscard]] static UserToRoomRelationProperties fromByteArray(const QByteArray &bytes);

    QString toString() const;

private:
    bool m_isModerator = false;
    bool m_isArchived = false;
    bool m_isPinned = false;
    bool m_isNotificationsMuted = false;
    RoomPermissions m_personalRoomPermissions;
};
