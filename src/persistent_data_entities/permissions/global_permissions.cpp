/*
 * Holds seven global permission states and converts them to and from an ArgMap byte form, reads an
 * older ArgList form, merges stacked sets and prints them. Serializing, parsing, merging and
 * printing each loop over the fields() table of keys, member pointers and labels, so all four
 * cover the same seven members in key order. Reading tries the legacy form before the ArgMap form,
 * and allDenied and allGranted are shared constants built once on first use.
 */
#include "persistent_data_entities/permissions/global_permissions.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_map.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QDebug>

GlobalPermissions::GlobalPermissions(PermissionState canCreatePrivateRoom,
                                     PermissionState canCreatePublicRoom,
                                     PermissionState canSeeOtherUsersPropertiesPersonalDetails,
                                     PermissionState canChangePassword,
                                     PermissionState uiCanSeeTaskBoard,
                                     PermissionState uiCanSeeMeetingBoard,
                                     PermissionState canRenewWebApiAccessToken)
    : m_canCreatePrivateRoom(canCreatePrivateRoom)
    , m_canCreatePublicRoom(canCreatePublicRoom)
    , m_canSeeOtherUsersPropertiesPersonalDetails(canSeeOtherUsersPropertiesPersonalDetails)
    , m_canChangePassword(canChangePassword)
    , m_uiCanSeeTaskBoard(uiCanSeeTaskBoard)
    , m_uiCanSeeMeetingBoard(uiCanSeeMeetingBoard)
    , m_canRenewWebApiAccessToken(canRenewWebApiAccessToken)
{
}

// Keys are the stored field numbers: a key must keep its member for stored blobs to read back into
// the right field, and a new member needs its own row, an unused key and a larger array size, or
// every loop over the table skips it.
const std::array<GlobalPermissions::Field, 7> &GlobalPermissions::fields()
{
    // The labels carry ".name()" because toString prints each state through name().
    static const std::array<Field, 7> table{{
        {1, &GlobalPermissions::m_canCreatePrivateRoom, "m_canCreatePrivateRoom.name()"},
        {2, &GlobalPermissions::m_canCreatePublicRoom, "m_canCreatePublicRoom.name()"},
        {3, &GlobalPermissions::m_canSeeOtherUsersPropertiesPersonalDetails,
         "m_canSeeOtherUsersPropertiesPersonalDetails.name()"},
        {4, &GlobalPermissions::m_canChangePassword, "m_canChangePassword.name()"},
        {5, &GlobalPermissions::m_uiCanSeeTaskBoard, "m_uiCanSeeTaskBoard.name()"},
        {6, &GlobalPermissions::m_uiCanSeeMeetingBoard, "m_uiCanSeeMeetingBoard.name()"},
        {7, &GlobalPermissions::m_canRenewWebApiAccessToken, "m_canRenewWebApiAccessToken.name()"},
    }};
    return table;
}

const GlobalPermissions &GlobalPermissions::allDenied()
{
    static const GlobalPermissions permissions(PermissionState::Denied, PermissionState::Denied,
                                               PermissionState::Denied, PermissionState::Denied,
                                               PermissionState::Denied, PermissionState::Denied,
                                               PermissionState::Denied);
    return permissions;
}

const GlobalPermissions &GlobalPermissions::allGranted()
{
    static const GlobalPermissions permissions(PermissionState::Granted, PermissionState::Granted,
                                               PermissionState::Granted, PermissionState::Granted,
                                               PermissionState::Granted, PermissionState::Granted,
                                               PermissionState::Granted);
    return permissions;
}

QByteArray GlobalPermissions::toByteArray() const
{
    ArgMap map;
    for (const Field &field : fields()) {
        // Inherited is written too, never skipped; for example canChangePassword Denied goes out
        // as key 4 holding Int8 0.
        map.setInt8(field.key, static_cast<qint8>((this->*field.member).toInt()));
    }
    return map.toByteArray();
}

bool GlobalPermissions::fromByteArray(const QByteArray &bytes, GlobalPermissions *permissions)
{
    // Any bytes that fromLegacyByteArray accepts return here and never reach the ArgMap reader.
    if (fromLegacyByteArray(bytes, permissions)) {
        return true;
    }
    ArgMap map;
    if (!ArgMap::fromByteArray(bytes, &map)) {
        qCritical() << "ArgMap::fromByteArray failed";
        return false;
    }
    // Built in a local and assigned once, so *permissions is written only after the map has read.
    GlobalPermissions result;
    for (const Field &field : fields()) {
        // A stored number outside 0 to 2 is logged by fromInt and becomes Inherited.
        result.*field.member = PermissionState::fromInt(map.int8Value(field.key, PermissionState::Inherited));
    }
    *permissions = result;
    return true;
}

GlobalPermissions GlobalPermissions::fromByteArray(const QByteArray &bytes)
{
    GlobalPermissions permissions;
    // Bytes that do not read are logged there and give the defaults.
    (void)fromByteArray(bytes, &permissions);
    return permissions;
}

bool GlobalPermissions::fromLegacyByteArray(const QByteArray &bytes, GlobalPermissions *permissions)
{
    ArgList list;
    if (!ArgList::fromByteArray(bytes, &list)) {
        return false;
    }
    bool canCreatePrivateRoom = false;
    bool canCreatePublicRoom = false;
    // Either element missing or not a Bool means the bytes are not legacy, and nothing has been
    // written to *permissions yet.
    if (!list.getBool(0, &canCreatePrivateRoom) || !list.getBool(1, &canCreatePublicRoom)) {
        return false;
    }
    *permissions = allGranted();
    // Set after the allGranted copy, which replaces the whole object; in the other order these two
    // rights would be overwritten with Granted.
    permissions->m_canCreatePrivateRoom = canCreatePrivateRoom ? PermissionState::Granted : PermissionState::Denied;
    permissions->m_canCreatePublicRoom = canCreatePublicRoom ? PermissionState::Granted : PermissionState::Denied;
    return true;
}

GlobalPermissions GlobalPermissions::merged(const QList<GlobalPermissions> &layers)
{
    // Example for one field with layers Denied, Inherited, Granted from the bottom: the result
    // goes Inherited, Denied, Denied, Granted.
    GlobalPermissions result;
    for (const GlobalPermissions &layer : layers) {
        for (const Field &field : fields()) {
            // There is no restrictive rule here, unlike RoomPermissions::merged: any Denied or
            // Granted in a higher layer replaces what lies beneath it.
            result.*field.member = (result.*field.member).overriddenBy(layer.*field.member);
        }
    }
    return result;
}

QString GlobalPermissions::toString() const
{
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("GlobalPermissions::toString")));
    for (const Field &field : fields()) {
        // Prints names, where RoomPermissions::toString prints numbers.
        builder.add(QLatin1String(field.label), (this->*field.member).name());
    }
    return builder.toString();
}
