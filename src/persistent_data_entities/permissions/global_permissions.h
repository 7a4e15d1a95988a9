#pragma once

#include "persistent_data_entities/permissions/permission_state.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <array>

// The seven permissions that concern a user anywhere on the server. A
// default-constructed set holds Inherited everywhere.
//
// Byte form: an ArgMap of keys 1 to 7 (the fields in declaration order), each
// an Int8 holding the state's number; all keys are always written.
class GlobalPermissions
{
public:
    GlobalPermissions() = default;
    GlobalPermissions(PermissionState canCreatePrivateRoom,
                      PermissionState canCreatePublicRoom,
                      PermissionState canSeeOtherUsersPropertiesPersonalDetails,
                      PermissionState canChangePassword,
                      PermissionState uiCanSeeTaskBoard,
                      PermissionState uiCanSeeMeetingBoard,
                      PermissionState canRenewWebApiAccessToken);

    static const GlobalPermissions &allDenied();
    static const GlobalPermissions &allGranted();

    PermissionState canCreatePrivateRoom() const { return m_canCreatePrivateRoom; }
    void setCanCreatePrivateRoom(PermissionState value) { m_canCreatePrivateRoom = value; }
    PermissionState canCreatePublicRoom() const { return m_canCreatePublicRoom; }
    void setCanCreatePublicRoom(PermissionState value) { m_canCreatePublicRoom = value; }
    PermissionState canSeeOtherUsersPropertiesPersonalDetails() const
    {
        return m_canSeeOtherUsersPropertiesPersonalDetails;
    }
    void setCanSeeOtherUsersPropertiesPersonalDetails(PermissionState value)
    {
        m_canSeeOtherUsersPropertiesPersonalDetails = value;
    }
    PermissionState canChangePassword() const { return m_canChangePassword; }
    void setCanChangePassword(PermissionState value) { m_canChangePassword = value; }
    PermissionState uiCanSeeTaskBoard() const { return m_uiCanSeeTaskBoard; }
    void setUiCanSeeTaskBoard(PermissionState value) { m_uiCanSeeTaskBoard = value; }
    PermissionState uiCanSeeMeetingBoard() const { return m_uiCanSeeMeetingBoard; }
    void setUiCanSeeMeetingBoard(PermissionState value) { m_uiCanSeeMeetingBoard = value; }
    PermissionState canRenewWebApiAccessToken() const { return m_canRenewWebApiAccessToken; }
    void setCanRenewWebApiAccessToken(PermissionState value) { m_canRenewWebApiAccessToken = value; }

    QByteArray toByteArray() const;

    // Reads the legacy form first (see fromLegacyByteArray), else the ArgMap
    // form: a missing key, or one that holds no Int8, reads as Inherited. Bytes
    // that are neither log "ArgMap::fromByteArray failed" and return false
    // with *permissions untouched.
    [[nodiscard]] static bool fromByteArray(const QByteArray &bytes, GlobalPermissions *permissions);
    // As above, starting from all Inherited; unreadable bytes give all Inherited.
    [[nodiscard]] static GlobalPermissions fromByteArray(const QByteArray &bytes);
    // The older stored form: an ArgList whose elements 0 and 1 are Bools, for
    // the private and public room creation rights (true Granted, false
    // Denied); the five other states are Granted. False, and *permissions
    // untouched, for bytes of another form.
    [[nodiscard]] static bool fromLegacyByteArray(const QByteArray &bytes, GlobalPermissions *permissions);

    // Layers bottom first; per field the topmost layer that is not Inherited
    // wins. An empty list gives all Inherited.
    static GlobalPermissions merged(const QList<GlobalPermissions> &layers);

    // Prints each state by its name.
    QString toString() const;

    friend bool operator==(const GlobalPermissions &a, const GlobalPermissions &b) = default;

private:
    struct Field
    {
        qint16 key;
        PermissionState GlobalPermissions::*member;
        const char *label;
    };
    // The fields in key order, with their debug labels.
    static const std::array<Field, 7> &fields();

    PermissionState m_canCreatePrivateRoom = PermissionState::Inherited;
    PermissionState m_canCreatePublicRoom = PermissionState::Inherited;
    PermissionState m_canSeeOtherUsersPropertiesPersonalDetails = PermissionState::Inherited;
    PermissionState m_canChangePassword = PermissionState::Inherited;
    PermissionState m_uiCanSeeTaskBoard = PermissionState::Inherited;
    PermissionState m_uiCanSeeMeetingBoard = PermissionState::Inherited;
    PermissionState m_canRenewWebApiAccessToken = PermissionState::Inherited;
};
