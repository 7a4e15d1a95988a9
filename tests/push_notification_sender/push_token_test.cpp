/*
 * Tests the token parts without a network: how PushTokenServiceReply reads token-service JSON,
 * which token pairs PushTokenManager::needsRenewal flags, and PushToken's seconds-left arithmetic
 * and printed form. The two parameterized suites hold one case per row, named after the row's name
 * field. A fixed kNow makes every expiration comparison independent of the clock.
 */
#include "log_capture.h"
#include "push_notification_sender/impl/push_token.h"
#include "push_notification_sender/impl/push_token_manager.h"
#include "push_notification_sender/impl/push_token_service_reply.h"

#include <gtest/gtest.h>

#include <limits>

namespace push_token_test {

using push_notification_sender_impl::PushToken;
using push_notification_sender_impl::PushTokenManager;
using push_notification_sender_impl::PushTokenServiceReply;

// A fixed instant, in milliseconds since the epoch, that serves as "now" for every renewal and
// seconds-left check.
constexpr qint64 kNow = 1760000000000;

// The access token text doesn't matter here; only the UTC expiration is compared.
PushToken tokenExpiringAt(qint64 utcMillis)
{
    return PushToken("token", QDateTime::fromMSecsSinceEpoch(utcMillis, Qt::UTC));
}

struct ReplyCase
{
    const char *name;
    QByteArray json;
    QByteArray apnsAccessToken; // empty: null token expected
    // Checked only when the matching expected access token is non-empty.
    qint64 apnsExpiration;
    QByteArray fcmAccessToken;
    qint64 fcmExpiration;
    const char *criticalLog; // nullptr: none
};

class PushTokenServiceReplyTest : public ::testing::TestWithParam<ReplyCase>
{
};

TEST_P(PushTokenServiceReplyTest, ReadsTokensAndToleratesEverythingElse)
{
    const ReplyCase &row = GetParam();
    LogCapture log;
    const PushTokenServiceReply reply = PushTokenServiceReply::fromJson(row.json);

    // An empty expected access token means a null token, so both the null state and the text are
    // checked.
    EXPECT_EQ(reply.apnsToken().isNull(), row.apnsAccessToken.isEmpty());
    EXPECT_EQ(reply.apnsToken().accessToken(), row.apnsAccessToken);
    if (!row.apnsAccessToken.isEmpty()) {
        EXPECT_EQ(reply.apnsToken().expirationTime().toMSecsSinceEpoch(), row.apnsExpiration);
    }
    EXPECT_EQ(reply.fcmToken().isNull(), row.fcmAccessToken.isEmpty());
    EXPECT_EQ(reply.fcmToken().accessToken(), row.fcmAccessToken);
    if (!row.fcmAccessToken.isEmpty()) {
        EXPECT_EQ(reply.fcmToken().expirationTime().toMSecsSinceEpoch(), row.fcmExpiration);
    }
    if (row.criticalLog) {
        EXPECT_TRUE(log.contains(QtCriticalMsg, QString::fromUtf8(row.criticalLog)))
            << log.messages().join("\n").toStdString();
    } else {
        EXPECT_FALSE(log.contains(QtCriticalMsg, QString()));
    }
}

// The rows show that broken parts are skipped rather than failing the whole reply. An expiration
// given as text is parsed, and one that is neither number nor text, or is absent, reads back as 0
// ms. An empty token object, or a "tokens" that isn't an object, gives null tokens with no
// critical log. Only an unknown error code or unparsable input logs critically, and even then any
// tokens present are read.
INSTANTIATE_TEST_SUITE_P(
    Replies, PushTokenServiceReplyTest,
    ::testing::Values(
        ReplyCase{"Both",
                  R"({"tokens":{"apns":{"access_token":"a1","expiration_time":1760000600000},
                                "fcm":{"access_token":"f1","expiration_time":1760000700000}}})",
                  "a1", 1760000600000, "f1", 1760000700000, nullptr},
        ReplyCase{"ExpirationAsText", R"({"tokens":{"apns":{"access_token":"a1","expiration_time":"1760000600000"}}})",
                  "a1", 1760000600000, "", 0, nullptr},
        ReplyCase{"ExpirationNeitherNumberNorText",
                  R"({"tokens":{"apns":{"access_token":"a1","expiration_time":[1]},"fcm":{"access_token":"f1"}}})",
                  "a1", 0, "f1", 0, nullptr},
        ReplyCase{"EmptyMemberIsNull", R"({"tokens":{"apns":{},"fcm":{"access_token":"f1","expiration_time":5}}})", "",
                  0, "f1", 5, nullptr},
        ReplyCase{"TokensNotAnObject", R"({"tokens":[{"apns":{"access_token":"a1"}}]})", "", 0, "", 0, nullptr},
        ReplyCase{"ErrorAlone", R"({"server_error":{"code":3,"details":"quota"}})", "", 0, "", 0, nullptr},
        ReplyCase{"UnknownErrorCode",
                  R"({"server_error":{"code":42},"tokens":{"fcm":{"access_token":"f1","expiration_time":7}}})", "", 0,
                  "f1", 7, "Unhandled case: 42"},
        ReplyCase{"NotJson", "<html>bad gateway</html>", "", 0, "", 0, "Invalid json"},
        ReplyCase{"Empty", "", "", 0, "", 0, "Invalid json"}),
    [](const ::testing::TestParamInfo<ReplyCase> &info) { return std::string(info.param.name); });

// Codes 5 and 100 come back as given, while 6 becomes 100, so 100 is the catch-all; the details
// text is kept as errorText.
TEST(PushTokenServiceReplyTest, KnownErrorCodesAreKeptAndOthersCountAsOther)
{
    LogCapture log;
    EXPECT_EQ(PushTokenServiceReply::fromJson(R"({"server_error":{"code":5,"details":"x"}})").errorCode(), 5);
    EXPECT_EQ(PushTokenServiceReply::fromJson(R"({"server_error":{"code":100}})").errorCode(), 100);
    EXPECT_EQ(PushTokenServiceReply::fromJson(R"({"server_error":{"code":6}})").errorCode(), 100);
    EXPECT_EQ(PushTokenServiceReply::fromJson(R"({"server_error":{"code":5,"details":"x"}})").errorText(), "x");
}

struct RenewalCase
{
    const char *name;
    PushToken apns;
    PushToken fcm;
    bool renew;
};

class PushTokenRenewalTest : public ::testing::TestWithParam<RenewalCase>
{
};

// Renewal is due when either token is null, has an invalid expiration, or has fewer than 600 whole
// seconds left; exactly 600 seconds still counts as fresh.
TEST_P(PushTokenRenewalTest, RenewsWhenATokenIsMissingOrHasLessThanTenMinutes)
{
    const RenewalCase &row = GetParam();
    EXPECT_EQ(PushTokenManager::needsRenewal(row.apns, row.fcm, kNow), row.renew);
}

// FarPast checks that a hugely negative expiration still counts as due rather than wrapping when
// "now" is subtracted from it.
INSTANTIATE_TEST_SUITE_P(
    Tokens, PushTokenRenewalTest,
    ::testing::Values(
        RenewalCase{"BothNull", PushToken(), PushToken(), true},
        RenewalCase{"FcmNull", tokenExpiringAt(kNow + 3600000), PushToken(), true},
        RenewalCase{"ApnsNull", PushToken(), tokenExpiringAt(kNow + 3600000), true},
        RenewalCase{"BothAnHour", tokenExpiringAt(kNow + 3600000), tokenExpiringAt(kNow + 3600000), false},
        RenewalCase{"Exactly600Seconds", tokenExpiringAt(kNow + 600000), tokenExpiringAt(kNow + 600000), false},
        // 599.999 s are 599 whole seconds.
        RenewalCase{"JustUnder600Seconds", tokenExpiringAt(kNow + 3600000), tokenExpiringAt(kNow + 599999), true},
        RenewalCase{"Apns599Seconds", tokenExpiringAt(kNow + 599000), tokenExpiringAt(kNow + 3600000), true},
        RenewalCase{"Expired", tokenExpiringAt(kNow - 1), tokenExpiringAt(kNow + 3600000), true},
        RenewalCase{"InvalidExpiration", PushToken("t", QDateTime()), tokenExpiringAt(kNow + 3600000), true},
        RenewalCase{"FarPast", tokenExpiringAt(std::numeric_limits<qint64>::min() / 2),
                    tokenExpiringAt(kNow + 3600000), true}),
    [](const ::testing::TestParamInfo<RenewalCase> &info) { return std::string(info.param.name); });

// secondsLeft truncates the millisecond difference toward zero: 1999 ms ahead gives 1 and 1999 ms
// behind gives -1. An invalid expiration gives 0. Values near the qint64 minimum, on either side
// of the subtraction, keep their sign.
TEST(PushTokenTest, SecondsLeftRoundTowardZeroAndNeverOverflow)
{
    EXPECT_EQ(tokenExpiringAt(kNow + 1999).secondsLeft(kNow), 1);
    EXPECT_EQ(tokenExpiringAt(kNow - 1999).secondsLeft(kNow), -1);
    EXPECT_EQ(PushToken("t", QDateTime()).secondsLeft(kNow), 0);
    EXPECT_LE(tokenExpiringAt(std::numeric_limits<qint64>::min() + 1).secondsLeft(kNow), 0);
    EXPECT_GT(tokenExpiringAt(kNow).secondsLeft(std::numeric_limits<qint64>::min() + 1), 0);
}

// toString shows the token's length, 19 for this text, but never the token itself; a null token
// prints a fixed marker.
TEST(PushTokenTest, PrintedFormHidesTheAccessToken)
{
    const QString text = PushToken("secret-access-token", QDateTime::fromMSecsSinceEpoch(kNow, Qt::UTC)).toString();
    EXPECT_FALSE(text.contains("secret-access-token")) << text.toStdString();
    EXPECT_TRUE(text.contains("19")) << "its length";
    EXPECT_EQ(PushToken().toString(), "PushToken[Null]");
}

} // namespace push_token_test
