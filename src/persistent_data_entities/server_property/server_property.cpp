/*
 * Wraps every server-wide setting as a type tag plus bytes, and converts between those bytes and
 * the typed values. fromTypeAndData is the path for raw stored data: it re-reads and re-writes the
 * bytes through the value's own reader and writer. The from-converters build directly from a
 * value's own output. The to-converters check the tag before decoding, and the permission
 * converters then lay the result over an all-granted set. toString dispatches on the tag to those
 * same converters, so it shows decoded values rather than raw bytes.
 */
#include "persistent_data_entities/server_property/server_property.h"

#include "persistent_data_entities/permissions/global_permissions.h"
#include "persistent_data_entities/permissions/room_permissions.h"
#include "persistent_data_entities/permissions/room_permissions_layers.h"
#include "persistent_data_entities/server_options/directory_server_options.h"
#include "persistent_data_entities/server_options/push_notification_options.h"
#include "persistent_data_entities/server_options/self_signed_ssl_certificate_options.h"
#include "persistent_data_entities/server_options/server_ssl_options.h"
#include "persistent_data_entities/server_options/smtp_server_options.h"
#include "persistent_data_entities/server_options/user_self_registration_options.h"
#include "persistent_data_entities/server_property/web_api_access_tokens.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QDebug>

namespace {

// Appends the all-granted set first and the stored set second, so the stored set is the upper
// layer. Swapping the two appends would let all-granted override every stored state.
RoomPermissions layeredOverAllGranted(const RoomPermissions &stored)
{
    RoomPermissionsLayers layers;
    layers.append(RoomPermissions::allGranted(), false);
    layers.append(stored, false);
    return RoomPermissions::merged(layers);
}

} // namespace

// Private, so callers go through the factories; clears m_isNull even when data is empty.
ServerProperty::ServerProperty(ServerPropertyType type, const QByteArray &data)
    : m_isNull(false)
    , m_type(type)
    , m_data(data)
{
}

ServerProperty ServerProperty::fromTypeAndData(const ServerPropertyType &type, const QByteArray &data)
{
    // There is no default label, so every enumerator must have a case here. Only a raw byte
    // outside the enumeration leaves the switch.
    switch (type.value()) {
    case ServerPropertyType::Undefined:
        return ServerProperty();
    case ServerPropertyType::KestroServerId:
        // The server id is kept unchanged; it has no reader to normalize it.
        return ServerProperty(type, data);
    case ServerPropertyType::BasicGlobalPermissions:
        // Decoding and re-encoding stores the canonical form. Unreadable bytes become the bytes of
        // whatever the reader returns on failure, not an empty blob.
        return ServerProperty(type, GlobalPermissions::fromByteArray(data).toByteArray());
    case ServerPropertyType::WebApiAccessTokens:
        return ServerProperty(type, WebApiAccessTokens::fromByteArray(data).toByteArray());
    case ServerPropertyType::BasicPublicRoomPermissions:
    // Both room-permission types share one reader; only the tag tells them apart.
    case ServerPropertyType::BasicPrivateRoomPermissions:
        return ServerProperty(type, RoomPermissions::fromByteArray(data).toByteArray());
    case ServerPropertyType::ServerSslOptions:
        return ServerProperty(type, ServerSslOptions::fromByteArray(data).toByteArray());
    case ServerPropertyType::PushNotificationOptions:
        return ServerProperty(type, PushNotificationOptions::fromByteArray(data).toByteArray());
    case ServerPropertyType::DirectoryServerOptions:
        return ServerProperty(type, DirectoryServerOptions::fromByteArray(data).toByteArray());
    case ServerPropertyType::SmtpServerOptions:
        return ServerProperty(type, SmtpServerOptions::fromByteArray(data).toByteArray());
    case ServerPropertyType::UserSelfRegistrationOptions:
        return ServerProperty(type, UserSelfRegistrationOptions::fromByteArray(data).toByteArray());
    case ServerPropertyType::SelfSignedSslCertificateOptions:
        return ServerProperty(type, SelfSignedSslCertificateOptions::fromByteArray(data).toByteArray());
    }
    // Reached only for a byte built through the unchecked quint8 constructor. name() then also
    // logs "Unexpected m_value:" and prints the number.
    qCritical() << "Unhandled:" << type.name();
    return ServerProperty();
}

// Stores the value's own bytes directly, without the decode and re-encode that fromTypeAndData
// does.
ServerProperty ServerProperty::fromBasicGlobalPermissions(const GlobalPermissions &permissions)
{
    return ServerProperty(ServerPropertyType::BasicGlobalPermissions, permissions.toByteArray());
}

ServerProperty ServerProperty::fromWebApiAccessTokens(const WebApiAccessTokens &tokens)
{
    return ServerProperty(ServerPropertyType::WebApiAccessTokens, tokens.toByteArray());
}

ServerProperty ServerProperty::fromBasicPublicRoomPermissions(const RoomPermissions &permissions)
{
    return ServerProperty(ServerPropertyType::BasicPublicRoomPermissions, permissions.toByteArray());
}

ServerProperty ServerProperty::fromBasicPrivateRoomPermissions(const RoomPermissions &permissions)
{
    return ServerProperty(ServerPropertyType::BasicPrivateRoomPermissions, permissions.toByteArray());
}

ServerProperty ServerProperty::fromServerSslOptions(const ServerSslOptions &options)
{
    return ServerProperty(ServerPropertyType::ServerSslOptions, options.toByteArray());
}

ServerProperty ServerProperty::fromPushNotificationOptions(const PushNotificationOptions &options)
{
    return ServerProperty(ServerPropertyType::PushNotificationOptions, options.toByteArray());
}

ServerProperty ServerProperty::fromDirectoryServerOptions(const DirectoryServerOptions &options)
{
    return ServerProperty(ServerPropertyType::DirectoryServerOptions, options.toByteArray());
}

ServerProperty ServerProperty::fromSmtpServerOptions(const SmtpServerOptions &options)
{
    return ServerProperty(ServerPropertyType::SmtpServerOptions, options.toByteArray());
}

ServerProperty ServerProperty::fromUserSelfRegistrationOptions(const UserSelfRegistrationOptions &options)
{
    return ServerProperty(ServerPropertyType::UserSelfRegistrationOptions, options.toByteArray());
}

// The id bytes are stored as given, even empty, and the property is still non-null.
ServerProperty ServerProperty::fromKestroServerId(const QByteArray &serverId)
{
    return ServerProperty(ServerPropertyType::KestroServerId, serverId);
}

ServerProperty ServerProperty::fromSelfSignedSslCertificateOptions(const SelfSignedSslCertificateOptions &options)
{
    return ServerProperty(ServerPropertyType::SelfSignedSslCertificateOptions, options.toByteArray());
}

// The null property skips decoding and merging and returns all-granted straight away.
GlobalPermissions ServerProperty::toBasicGlobalPermissions() const
{
    if (m_isNull) {
        return GlobalPermissions::allGranted();
    }
    // A default-constructed set stays in place when the tag is another type, so the merge then
    // yields all-granted.
    GlobalPermissions stored;
    if (m_type == ServerPropertyType::BasicGlobalPermissions) {
        stored = GlobalPermissions::fromByteArray(m_data);
    }
    // The order in the list matters: all-granted comes first, the stored set last.
    return GlobalPermissions::merged({GlobalPermissions::allGranted(), stored});
}

RoomPermissions ServerProperty::toBasicPublicRoomPermissions() const
{
    if (m_isNull) {
        return RoomPermissions::allGranted();
    }
    // As in toBasicGlobalPermissions, a property of another type leaves this default set to be
    // merged.
    RoomPermissions stored;
    if (m_type == ServerPropertyType::BasicPublicRoomPermissions) {
        stored = RoomPermissions::fromByteArray(m_data);
    }
    // The same layering as the global case, through layeredOverAllGranted.
    return layeredOverAllGranted(stored);
}

RoomPermissions ServerProperty::toBasicPrivateRoomPermissions() const
{
    if (m_isNull) {
        return RoomPermissions::allGranted();
    }
    RoomPermissions stored;
    if (m_type == ServerPropertyType::BasicPrivateRoomPermissions) {
        stored = RoomPermissions::fromByteArray(m_data);
    }
    return layeredOverAllGranted(stored);
}

// No null check is needed: the null property's type is Undefined, which fails the comparison and
// gives the empty set.
WebApiAccessTokens ServerProperty::toWebApiAccessTokens() const
{
    return m_type == ServerPropertyType::WebApiAccessTokens ? WebApiAccessTokens::fromByteArray(m_data)
                                                            : WebApiAccessTokens();
}

// Decodes anew on every call, so an unreadable blob logs again each time it is read.
ServerSslOptions ServerProperty::toServerSslOptions() const
{
    return m_type == ServerPropertyType::ServerSslOptions ? ServerSslOptions::fromByteArray(m_data)
                                                          : ServerSslOptions();
}

PushNotificationOptions ServerProperty::toPushNotificationOptions() const
{
    return m_type == ServerPropertyType::PushNotificationOptions ? PushNotificationOptions::fromByteArray(m_data)
                                                                 : PushNotificationOptions();
}

DirectoryServerOptions ServerProperty::toDirectoryServerOptions() const
{
    return m_type == ServerPropertyType::DirectoryServerOptions ? DirectoryServerOptions::fromByteArray(m_data)
                                                                : DirectoryServerOptions();
}

SmtpServerOptions ServerProperty::toSmtpServerOptions() const
{
    return m_type == ServerPropertyType::SmtpServerOptions ? SmtpServerOptions::fromByteArray(m_data)
                                                           : SmtpServerOptions();
}

UserSelfRegistrationOptions ServerProperty::toUserSelfRegistrationOptions() const
{
    // A tag match with unreadable bytes still gives the null record, after the reader logs its
    // error.
    return m_type == ServerPropertyType::UserSelfRegistrationOptions
        ? UserSelfRegistrationOptions::fromByteArray(m_data)
        : UserSelfRegistrationOptions();
}

QByteArray ServerProperty::toKestroServerId() const
{
    // Returns the stored bytes as they are, with no decoding.
    return m_type == ServerPropertyType::KestroServerId ? m_data : QByteArray();
}

SelfSignedSslCertificateOptions ServerProperty::toSelfSignedSslCertificateOptions() const
{
    return m_type == ServerPropertyType::SelfSignedSslCertificateOptions
        ? SelfSignedSslCertificateOptions::fromByteArray(m_data)
        : SelfSignedSslCertificateOptions();
}

// Each case calls the matching converter, so permission types print the merged view over
// all-granted, not the set as stored.
QString ServerProperty::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("ServerProperty::toString")));
    // The null flag and type are printed before the typed text and are repeated for every case.
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_type"), m_type.name());
    switch (m_type.value()) {
    case ServerPropertyType::BasicGlobalPermissions:
        builder.add(QStringLiteral("toBasicGlobalPermissions().toString()"), toBasicGlobalPermissions().toString());
        break;
    case ServerPropertyType::WebApiAccessTokens:
        builder.add(QStringLiteral("toWebApiAccessTokens().toString()"), toWebApiAccessTokens().toString());
        break;
    case ServerPropertyType::BasicPublicRoomPermissions:
        builder.add(QStringLiteral("toBasicPublicRoomPermissions().toString()"),
                    toBasicPublicRoomPermissions().toString());
        break;
    case ServerPropertyType::BasicPrivateRoomPermissions:
        builder.add(QStringLiteral("toBasicPrivateRoomPermissions().toString()"),
                    toBasicPrivateRoomPermissions().toString());
        break;
    case ServerPropertyType::ServerSslOptions:
        builder.add(QStringLiteral("toServerSslOptions().toString()"), toServerSslOptions().toString());
        break;
    case ServerPropertyType::PushNotificationOptions:
        builder.add(QStringLiteral("toPushNotificationOptions().toString()"), toPushNotificationOptions().toString());
        break;
    case ServerPropertyType::DirectoryServerOptions:
        builder.add(QStringLiteral("toDirectoryServerOptions().toString()"), toDirectoryServerOptions().toString());
        break;
    case ServerPropertyType::SmtpServerOptions:
        builder.add(QStringLiteral("toSmtpServerOptions().toString()"), toSmtpServerOptions().toString());
        break;
    case ServerPropertyType::UserSelfRegistrationOptions:
        builder.add(QStringLiteral("toUserSelfRegistrationOptions().toString()"),
                    toUserSelfRegistrationOptions().toString());
        break;
    // Hex text keeps the raw id printable: the bytes 0x01 0xAB give "01ab".
    case ServerPropertyType::KestroServerId:
        builder.add(QStringLiteral("QString(toKestroServerId().toHex())"),
                    QString::fromLatin1(toKestroServerId().toHex()));
        break;
    case ServerPropertyType::SelfSignedSslCertificateOptions:
        builder.add(QStringLiteral("toSelfSignedSslCertificateOptions().toString()"),
                    toSelfSignedSslCertificateOptions().toString());
        break;
    // Reached for Undefined and for raw bytes outside the enumeration. The type name appears a
    // second time here, next to the data size.
    default:
        builder.add(QStringLiteral("m_type.name()"), m_type.name());
        builder.add(QStringLiteral("m_data.size()"), QString::number(m_data.size()));
        break;
    }
    return builder.toString();
}
