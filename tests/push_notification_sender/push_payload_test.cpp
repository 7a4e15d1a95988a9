/*
 * Parameterised tests pin the exact JSON that ApnsClient::payload and FcmClient::message build for
 * text, nudge and call pushes, with and without a 32-byte key. With a key, the private fields are
 * AES-256-CTR encrypted and Base64 encoded. decrypted() swaps each such value for the JSON it
 * decrypts to, so the expected texts can show it as an object. Two further tests check that each
 * encryption uses a fresh IV, and that a key of the wrong length gives an empty value without
 * losing the rest of the payload.
 */
#include "log_capture.h"
#include "push_notification_sender/call_push_notification.h"
#include "push_notification_sender/impl/apns_client.h"
#include "push_notification_sender/impl/fcm_client.h"
#include "push_notification_sender/nudge_push_notification.h"
#include "push_notification_sender/text_message_push_notification.h"
#include "push_payload_check.h"

#include <QtCore/QJsonArray>

#include <gtest/gtest.h>

#include <functional>

namespace push_payload_test {

using push_notification_sender_impl::ApnsClient;
using push_notification_sender_impl::FcmClient;
using push_payload_check::decryptPushValue;
using push_payload_check::jsonObject;
using push_payload_check::testKey;

// Raw id bytes; payloads show the server id as 32 lowercase hex digits and the call id in
// hyphenated UUID form.
const QByteArray kServerId = QByteArray::fromHex("00112233445566778899aabbccddeeff");
const QByteArray kCallId = QByteArray::fromHex("123e4567e89b12d3a456426614174000");

// Text push from alice to token device-1; 2 and 10 appear in payloads as userId and roomId, and
// the quotes in the body check JSON escaping.
TextMessagePushNotification textPush(const ClientType &clientType, const QByteArray &key)
{
    return TextMessagePushNotification(clientType, "alice", "hello \"bob\"", "device-1", 0, kServerId, 2, 10, 77,
                                       false, key);
}

// Nudge push to token device-1; 1 and 10 appear in payloads as userId and roomId.
NudgePushNotification nudgePush(const ClientType &clientType, const QByteArray &key)
{
    return NudgePushNotification(clientType, "alice", "alice is calling you", "device-1", kServerId, 1, 10, false, key);
}

// Call push to token voip-1; 1 and 2 become caller and callee user ids and 10 the room id. Pass a
// different callId to test how a short one is written.
CallPushNotification callPush(const ClientType &clientType, const QByteArray &key, const QString &callerName,
                              const QByteArray &callId = kCallId)
{
    return CallPushNotification(clientType, callId, kServerId, "voip-1", callerName, 1, 2, 10, false, key);
}

// The payload with each encrypted value replaced by the JSON it decrypts to,
// and the plain bytes checked to be the compact form of that JSON.
QJsonObject decrypted(const QJsonObject &object, const QByteArray &key)
{
    QJsonObject result;
    // Recurses into nested objects, so encrypted values under data in FCM messages are found as
    // well as top-level ones in APNs payloads.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isObject()) {
            result.insert(it.key(), decrypted(it.value().toObject(), key));
        } else if (it.key() == QLatin1String("kestro.message") || it.key() == QLatin1String("kestro.call")) {
            // Only kestro.message and kestro.call hold encrypted values; a value that fails to
            // decrypt gives empty bytes, which parse to an empty object.
            const QByteArray plain = decryptPushValue(it.value().toString(), key);
            const QJsonObject inner = QJsonDocument::fromJson(plain).object();
            // Re-serialising compactly sorts the keys, so the plain bytes must already be compact
            // with keys in ascending order.
            EXPECT_EQ(plain, QJsonDocument(inner).toJson(QJsonDocument::Compact)) << "compact, keys ascending";
            result.insert(it.key(), inner);
        } else {
            result.insert(it.key(), it.value());
        }
    }
    return result;
}

// One row: a name used as the test suffix, a function building the payload, and the expected JSON
// text.
struct PayloadCase
{
    const char *name;
    std::function<QJsonObject()> payload;
    const char *expected; // decrypted values shown as objects
};

class PushPayloadTest : public ::testing::TestWithParam<PayloadCase>
{
};

TEST_P(PushPayloadTest, HasTheServiceFormAndNothingMore)
{
    const PayloadCase &row = GetParam();
    const QJsonObject actual = decrypted(row.payload(), testKey());
    const QJsonObject expected = jsonObject(row.expected);
    // An unparsable expected text would become an empty object and could hide a mismatch, so it is
    // rejected before comparing.
    ASSERT_FALSE(expected.isEmpty()) << "bad expected JSON";
    EXPECT_EQ(actual, expected) << QJsonDocument(actual).toJson().toStdString();
}

// APNs: without a key the alert shows only generic text; with a key, sender, body, sound and ids
// also go encrypted under kestro.message. Text alerts carry a badge and nudges do not. An
// unencrypted call is all callkit fields, and a two-byte call id becomes the all-zero UUID. The
// caller name is added only when not empty, and an encrypted call omits it.
INSTANTIATE_TEST_SUITE_P(
    Apns, PushPayloadTest,
    ::testing::Values(
        PayloadCase{"TextWithoutKey", [] { return ApnsClient::payload(textPush(ClientType::iOS, {})); },
                    R"({"aps":{"alert":{"title":"Kestro","body":"You have a new message"},"sound":"default",
                        "badge":0,"mutable-content":1,"category":"message"}})"},
        PayloadCase{"TextWithKey", [] { return ApnsClient::payload(textPush(ClientType::iOS, testKey())); },
                    R"({"aps":{"alert":{"title":"Kestro","body":"You have a new message"},"sound":"default",
                        "badge":0,"mutable-content":1,"category":"message"},
                        "kestro.message":{"title":"alice","body":"hello \"bob\"","sound":"default","userId":"2",
                                          "roomId":"10","serverId":"00112233445566778899aabbccddeeff"}})"},
        PayloadCase{"NudgeWithoutKey", [] { return ApnsClient::payload(nudgePush(ClientType::iOS, {})); },
                    R"({"aps":{"alert":{"title":"Kestro","body":"Someone is calling you"},"sound":"nudge.wav",
                        "mutable-content":1,"category":"nudge"}})"},
        PayloadCase{"NudgeWithKey", [] { return ApnsClient::payload(nudgePush(ClientType::iOS, testKey())); },
                    R"({"aps":{"alert":{"title":"Kestro","body":"Someone is calling you"},"sound":"nudge.wav",
                        "mutable-content":1,"category":"nudge"},
                        "kestro.message":{"title":"alice","body":"alice is calling you","sound":"nudge.wav",
                                          "userId":"1","roomId":"10","serverId":"00112233445566778899aabbccddeeff"}})"},
        PayloadCase{"CallWithoutKeyOrCallerName", [] { return ApnsClient::payload(callPush(ClientType::iOS, {}, "")); },
                    R"({"callkit.messageType":"incoming-call","callkit.serverId":"00112233445566778899aabbccddeeff",
                        "callkit.callId":"123e4567-e89b-12d3-a456-426614174000","callkit.callerUserId":"1",
                        "callkit.calleeUserId":"2","callkit.roomId":"10"})"},
        PayloadCase{"CallWithoutKeyShortCallId",
                    [] { return ApnsClient::payload(callPush(ClientType::iOS, {}, "alice", "\x01\x02")); },
                    R"({"callkit.messageType":"incoming-call","callkit.serverId":"00112233445566778899aabbccddeeff",
                        "callkit.callId":"00000000-0000-0000-0000-000000000000","callkit.callerUserId":"1",
                        "callkit.calleeUserId":"2","callkit.roomId":"10","callkit.callerUserName":"alice"})"},
        PayloadCase{"CallWithKeyNeverNamesTheCaller",
                    [] { return ApnsClient::payload(callPush(ClientType::iOS, testKey(), "alice")); },
                    R"({"kestro.call":{"serverId":"00112233445566778899aabbccddeeff",
                        "callId":"123e4567-e89b-12d3-a456-426614174000","callerUserId":"1","calleeUserId":"2",
                        "roomId":"10"}})"}),
    [](const ::testing::TestParamInfo<PayloadCase> &info) { return std::string(info.param.name); });

// FCM: every message has the target token and high Android priority. Without a key, a notification
// block holds generic text and a channel id. With a key, that block is dropped and the details go
// encrypted under data. Calls use the VoIP token and send only data. Unlike APNs, the encrypted
// call includes the caller name.
INSTANTIATE_TEST_SUITE_P(
    Fcm, PushPayloadTest,
    ::testing::Values(
        PayloadCase{"TextWithoutKey", [] { return FcmClient::message(textPush(ClientType::Android, {})); },
                    R"({"token":"device-1","android":{"priority":"high","notification":{"title":"Kestro",
                        "body":"You have a new message","sound":"default","channel_id":"default"}}})"},
        PayloadCase{"TextWithKey", [] { return FcmClient::message(textPush(ClientType::Android, testKey())); },
                    R"({"token":"device-1","android":{"priority":"high"},
                        "data":{"kestro.message":{"serverId":"00112233445566778899aabbccddeeff","userId":"2",
                            "roomId":"10","title":"alice","body":"hello \"bob\"","sound":"default",
                            "channel_id":"default"}}})"},
        PayloadCase{"NudgeWithoutKey", [] { return FcmClient::message(nudgePush(ClientType::Android, {})); },
                    R"({"token":"device-1","android":{"priority":"high","notification":{"title":"Kestro",
                        "body":"Someone is calling you","sound":"nudge.wav","channel_id":"nudge"}}})"},
        PayloadCase{"NudgeWithKey", [] { return FcmClient::message(nudgePush(ClientType::Android, testKey())); },
                    R"({"token":"device-1","android":{"priority":"high"},
                        "data":{"kestro.message":{"serverId":"00112233445566778899aabbccddeeff","userId":"1",
                            "roomId":"10","title":"alice","body":"alice is calling you","sound":"nudge.wav",
                            "channel_id":"nudge"}}})"},
        PayloadCase{"CallWithoutKeyOrCallerName",
                    [] { return FcmClient::message(callPush(ClientType::Android, {}, "")); },
                    R"({"token":"voip-1","android":{"priority":"high"},
                        "data":{"callkit.messageType":"incoming-call",
                            "callkit.serverId":"00112233445566778899aabbccddeeff",
                            "callkit.callId":"123e4567-e89b-12d3-a456-426614174000","callkit.callerUserId":"1",
                            "callkit.calleeUserId":"2","callkit.roomId":"10"}})"},
        PayloadCase{"CallWithKeyNamesTheCaller",
                    [] { return FcmClient::message(callPush(ClientType::Android, testKey(), "alice")); },
                    R"({"token":"voip-1","android":{"priority":"high"},
                        "data":{"kestro.call":{"serverId":"00112233445566778899aabbccddeeff",
                            "callId":"123e4567-e89b-12d3-a456-426614174000","callerUserId":"1",
                            "calleeUserId":"2","roomId":"10","callerUserName":"alice"}}})"}),
    [](const ::testing::TestParamInfo<PayloadCase> &info) { return std::string(info.param.name); });

// Each call encrypts again: the decoded value is 16 IV bytes plus ciphertext as long as the plain
// text, and two payloads from one push differ yet decrypt to the same bytes.
TEST(PushPayloadEncryptionTest, ValueIsIvThenCiphertextWithAFreshIvEachTime)
{
    const TextMessagePushNotification push = textPush(ClientType::iOS, testKey());
    const QString first = ApnsClient::payload(push).value("kestro.message").toString();
    const QString second = ApnsClient::payload(push).value("kestro.message").toString();
    const QByteArray plain = decryptPushValue(first, testKey());
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_EQ(QByteArray::fromBase64(first.toLatin1()).size(), 16 + plain.size());
    EXPECT_NE(first, second);
    EXPECT_EQ(decryptPushValue(second, testKey()), plain);
}

// A 31-byte or 33-byte key gives an empty string in place of the encrypted value and logs Invalid
// crypt key size once per payload, here twice; the surrounding fields are still built.
TEST(PushPayloadEncryptionTest, KeyOfAnotherLengthGivesAnEmptyValueAndThePushStillHasItsForm)
{
    LogCapture log;
    const QByteArray shortKey = testKey().left(31);
    const QJsonObject apns = ApnsClient::payload(textPush(ClientType::iOS, shortKey));
    EXPECT_EQ(apns.value("kestro.message"), QJsonValue(QString("")));
    EXPECT_TRUE(apns.contains("aps"));
    const QJsonObject fcm = FcmClient::message(callPush(ClientType::Android, testKey() + "x", "alice"));
    EXPECT_EQ(fcm.value("data").toObject(), jsonObject(R"({"kestro.call":""})"));
    EXPECT_EQ(log.count("Invalid crypt key size."), 2);
}

} // namespace push_payload_test
