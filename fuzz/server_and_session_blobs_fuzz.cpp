// The stored and received blobs of server properties (every type, through the
// entry point the storage uses), web API tokens, directory field mappings,
// local data items, unread summaries and the session records. The first byte
// picks the reader; the rest is the blob. What was read must write back into a
// canonical form that reads and writes back to the same bytes.
#include "persistent_data_entities/broadcast/text_message_broadcast_recipients.h"
#include "persistent_data_entities/local_data/local_data_item.h"
#include "persistent_data_entities/permissions/global_permissions.h"
#include "persistent_data_entities/permissions/room_permissions.h"
#include "persistent_data_entities/server_options/directory_field_mapping.h"
#include "persistent_data_entities/server_options/directory_server_options.h"
#include "persistent_data_entities/server_options/push_notification_options.h"
#include "persistent_data_entities/server_options/self_signed_ssl_certificate_options.h"
#include "persistent_data_entities/server_options/server_ssl_options.h"
#include "persistent_data_entities/server_options/smtp_server_options.h"
#include "persistent_data_entities/server_options/user_self_registration_options.h"
#include "persistent_data_entities/server_property/server_property.h"
#include "persistent_data_entities/server_property/web_api_access_tokens.h"
#include "persistent_data_entities/session/user_session_settings.h"
#include "persistent_data_entities/session/user_session_snapshot_properties.h"
#include "persistent_data_entities/summary/unread_text_messages_summary.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>

namespace {

// Drops every Qt message; LLVMFuzzerTestOneInput installs it once, through a static, on the first
// input.
void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

// Ends the process when a checked property fails, which the fuzzer reports as a crash for that
// input.
void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// T needs a static fromByteArray whose result has toByteArray and toString. The first write may
// differ from the blob, since raw input need not be canonical; only the second round trip, from
// the written form, must give the same bytes. The toString call only has to run without crashing.
template<typename T>
void checkCanonical(const QByteArray &blob)
{
    const QByteArray once = T::fromByteArray(blob).toByteArray();
    const QByteArray twice = T::fromByteArray(once).toByteArray();
    require(once == twice);
    (void)T::fromByteArray(blob).toString();
}

void checkServerProperty(quint8 type, const QByteArray &blob)
{
    // The type byte is passed as it stands, so numbers that name no type also reach
    // fromTypeAndData.
    const ServerProperty property = ServerProperty::fromTypeAndData(ServerPropertyType(type), blob);
    // Compared as whole properties through operator==, not as bytes, after rebuilding from the
    // type and data that were kept.
    require(ServerProperty::fromTypeAndData(property.type(), property.data()) == property);
    (void)property.toString();
    (void)property.toBasicGlobalPermissions();
    (void)property.toBasicPublicRoomPermissions();
    (void)property.toBasicPrivateRoomPermissions();
    (void)property.toWebApiAccessTokens();
    (void)property.toServerSslOptions();
    (void)property.toPushNotificationOptions();
    (void)property.toDirectoryServerOptions();
    (void)property.toSmtpServerOptions();
    (void)property.toUserSelfRegistrationOptions();
    (void)property.toKestroServerId();
    (void)property.toSelfSignedSslCertificateOptions();
}

void checkWebApiAccessTokens(const QByteArray &blob)
{
    const WebApiAccessTokens tokens = WebApiAccessTokens::fromByteArray(blob);
    // Every stored token authenticates its own user through the index, and
    // bytes that several users hold authenticate none of them.
    QHash<QByteArray, int> holderCounts;
    // The first pass counts how many users hold each token's bytes; the second pass needs the
    // finished counts.
    for (const WebApiAccessToken &token : tokens.userIdToTokenMap()) {
        ++holderCounts[token.token()];
    }
    for (const WebApiAccessToken &token : tokens.userIdToTokenMap()) {
        require(!token.isNull());
        // Example: users 7 and 9 both hold "ab", so the count is 2 and both expect -1; user 3
        // alone holds "cd" and expects 3.
        const qint64 expected = holderCounts.value(token.token()) == 1 ? token.userId() : -1;
        require(tokens.userIdByToken(token.token()) == expected);
    }
    checkCanonical<WebApiAccessTokens>(blob);
}

void checkLocalDataItem(const QByteArray &blob)
{
    // Id 1 and the fixed data type make the item read the blob as a map of read timestamps.
    const LocalDataItem item(1, LocalDataItemDataType::TextMessagesReadTimestamps, blob);
    const QMap<qint64, qint64> map = item.dataAsTextMessagesReadTimestamps();
    LocalDataItem rewritten;
    rewritten.setDataAsTextMessagesReadTimestamps(map);
    // Only the map's round trip through a fresh item is checked; the written bytes need not match
    // the blob.
    require(rewritten.dataAsTextMessagesReadTimestamps() == map);
    (void)item.toString();
}

void checkSnapshotProperties(const QByteArray &blob)
{
    const UserSessionSnapshotProperties properties = UserSessionSnapshotProperties::fromByteArray(blob);
    // Compared by value after one write and read, so equal values with different byte forms pass.
    require(UserSessionSnapshotProperties::fromByteArray(properties.toByteArray()) == properties);
}

void checkDirectoryFieldMapping(const QByteArray &blob)
{
    // Like checkCanonical, but equality is asked of a single read and write from the canonical
    // bytes.
    const QByteArray once = DirectoryFieldMapping::fromByteArray(blob).toByteArray();
    require(DirectoryFieldMapping::fromByteArray(once).toByteArray() == once);
    (void)DirectoryFieldMapping::fromByteArray(blob).toString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The static initializer installs the handler once; the handler it returns is kept but never
    // used.
    static const QtMessageHandler previous = qInstallMessageHandler(silence);
    (void)previous;
    // An empty input has no selector byte, so nothing is read.
    if (size == 0) {
        return 0;
    }
    // size is at least 1 here, so size - 1 cannot wrap; the selector byte is left out of the blob.
    const QByteArray blob(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1));
    // 0 to 15: a server property of that type number (5, 13, 14 and 15 are no types).
    if (data[0] < 16) {
        checkServerProperty(data[0], blob);
        return 0;
    }
    // Bytes 16 to 255 wrap around eight readers: 16, 24 and so on up to 248 pick the token list,
    // and 23, 31 and so on pick the default.
    switch ((data[0] - 16) % 8) {
    case 0:
        checkWebApiAccessTokens(blob);
        break;
    case 1:
        checkDirectoryFieldMapping(blob);
        break;
    case 2:
        checkLocalDataItem(blob);
        break;
    case 3:
        checkCanonical<UnreadTextMessagesSummary>(blob);
        break;
    case 4:
        checkSnapshotProperties(blob);
        break;
    case 5:
        checkCanonical<UserSessionSettings>(blob);
        break;
    case 6:
        checkCanonical<TextMessageBroadcastRecipients>(blob);
        break;
    default:
        (void)WebApiAccessToken::fromByteArray(blob).toByteArray();
        break;
    }
    return 0;
}
