/*
 * Converts snapshot properties to and from a keyed map, with one fixed key per field. Reading
 * picks each field by its key and falls back to that field's default when the key is absent or of
 * another type.
 */
#include "persistent_data_entities/session/user_session_snapshot_properties.h"

#include "qtaux/qtaux_core/serialization/arg_map.h"

namespace {

// Keys of the properties blob. Stored in the database: never renumber.
enum SessionSnapshotPropertyKey : qint16 {
    // These numbers are the keys in stored blobs. Changing one makes existing blobs read that
    // field as its default.
    ClientTypeKey = 1,
    ClientDeviceTokenKey = 2,
    VoIpDeviceTokenKey = 3,
    PushNotificationEncryptionKeyKey = 4,
    IsClientSignedByProductionCertificateKey = 5,
};

} // namespace

UserSessionSnapshotProperties UserSessionSnapshotProperties::fromByteArray(const QByteArray &bytes)
{
    UserSessionSnapshotProperties properties;
    ArgMap map;
    if (!ArgMap::fromByteArray(bytes, &map)) {
        // Unreadable bytes return the default-built properties without any log.
        return properties;
    }
    // A missing key gives -1, which is no member, so fromInt() logs and gives Unknown. A stored 4
    // gives Android.
    properties.m_clientType = ClientType::fromInt(map.int8Value(ClientTypeKey, -1));
    properties.m_clientDeviceToken = map.stringValue(ClientDeviceTokenKey, QString());
    properties.m_voIpDeviceToken = map.stringValue(VoIpDeviceTokenKey, QString());
    properties.m_pushNotificationEncryptionKey = map.byteArrayValue(PushNotificationEncryptionKeyKey, QByteArray());
    properties.m_isClientSignedByProductionCertificate = map.boolValue(IsClientSignedByProductionCertificateKey, false);
    return properties;
}

QByteArray UserSessionSnapshotProperties::toByteArray() const
{
    ArgMap map;
    // Every field is written, even an empty one. The client type goes in as its raw qint8 number.
    map.setInt8(ClientTypeKey, m_clientType.value());
    map.setString(ClientDeviceTokenKey, m_clientDeviceToken);
    map.setString(VoIpDeviceTokenKey, m_voIpDeviceToken);
    map.setByteArray(PushNotificationEncryptionKeyKey, m_pushNotificationEncryptionKey);
    map.setBool(IsClientSignedByProductionCertificateKey, m_isClientSignedByProductionCertificate);
    return map.toByteArray();
}
