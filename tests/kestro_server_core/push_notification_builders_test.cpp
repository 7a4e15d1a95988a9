/*
 * Builds text message, nudge and call push notifications against an engine holding three users,
 * and checks the records the builders return. A text body is reduced to plain text according to
 * its markup and cut to at most 256 UTF-16 units without splitting a surrogate pair. Mentions of
 * the form @user#<id> become user names. Titles and caller names use the nickname when there is
 * one and the recipient may see personal details; otherwise they use the user name. An unknown
 * user gives a fixed placeholder text, or an empty caller name for calls.
 */
#include "engine/server_property_engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/push/push_notification_builders.h"
#include "persistent_data_entities/permissions/global_permissions.h"
#include "persistent_data_entities/permissions/permission_state.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/user/user.h"
#include "server_test_support.h"

#include <QtCore/QDateTime>

namespace push_notification_builders_test {

// kAuthor has a nickname, kRecipient has none and kMentioned's is Nick. kGone is never created and
// stands for a user the engine cannot find.
constexpr qint64 kAuthor = 1;
constexpr qint64 kRecipient = 2;
constexpr qint64 kMentioned = 7;
constexpr qint64 kGone = 99;

class PushNotificationBuildersTest : public server_test::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        addUser(kAuthor, "author", "Ann Author");
        addUser(kRecipient, "recipient", QString());
        addUser(kMentioned, "mentioned", "Nick");
    }

    void addUser(qint64 userId, const QString &userName, const QString &nickname)
    {
        UserProperties properties;
        properties.setNickname(nickname);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        m_engine->userEngine()->createUser(
            User(userId, userName, User::hashPassword("pw"), UserStatus::Active, false, properties, now, now));
    }

    // Every text push goes from message 55 in room 10 to kRecipient on an Android device; only the
    // author, markup and text vary.
    TextMessagePushNotification build(qint64 authorId, TextMarkupType markup, const QString &text)
    {
        const TextMessage message(55, authorId, 10, 0, TextMessageType::Regular, markup, text,
                                  TextMessageProperties(), 1, 1);
        return createTextMessagePushNotification(ClientType::Android, m_engine.get(), "device-token", message,
                                                 kRecipient, true, QByteArray("key"));
    }
};

struct BodyCase
{
    const char *name;
    TextMarkupType markup;
    QString text;
    QString expectedBody;
};

class TextMessageBodyTest : public PushNotificationBuildersTest, public ::testing::WithParamInterface<BodyCase>
{
};

TEST_P(TextMessageBodyTest, Body)
{
    // Only the body is checked here; the other fields are covered by the tests below.
    EXPECT_EQ(build(kAuthor, GetParam().markup, GetParam().text).m_body, GetParam().expectedBody);
}

// UTF-8 for one character outside the Basic Multilingual Plane, which QString holds as two UTF-16
// units.
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");

// Each case names its test through its name field. HTML is reduced to text with entities resolved,
// and Markdown output ends in a newline. Markup that reduces to nothing, or an unknown markup
// value, falls back to the raw text. Cut example: with 255 'z' before it, the pair takes units 256
// and 257, so cutting at 256 would split it and the whole pair goes. With 254 'z', the pair ends
// at unit 256 and stays. @user#7 matches kMentioned; @user#8 has no user and becomes @unknown8.
INSTANTIATE_TEST_SUITE_P(
    Bodies, TextMessageBodyTest,
    ::testing::Values(
        BodyCase{"Html", TextMarkupType::TextHtml, "a &amp; <b>b</b>", "a & b"},
        BodyCase{"Markdown", TextMarkupType::TextMarkdown, "hello", "hello\n"},
        BodyCase{"HtmlToNothingGivesRawText", TextMarkupType::TextHtml, "<br>", "<br>"},
        BodyCase{"LatexUnchanged", TextMarkupType::TextLatex, "\\frac{a}{b} <x>", "\\frac{a}{b} <x>"},
        BodyCase{"CodeUnchanged", TextMarkupType::TextCode, "if (a < b) {}", "if (a < b) {}"},
        BodyCase{"PlainCutTo256", TextMarkupType::TextPlain, QString(300, 'x'), QString(256, 'x')},
        BodyCase{"Plain256Unchanged", TextMarkupType::TextPlain, QString(256, 'y'), QString(256, 'y')},
        BodyCase{"CutNeverSplitsASurrogatePair", TextMarkupType::TextPlain, QString(255, 'z') + kEmoji + "tail",
                 QString(255, 'z')},
        BodyCase{"PairEndingAtTheCutKept", TextMarkupType::TextPlain, QString(254, 'z') + kEmoji + "tail",
                 QString(254, 'z') + kEmoji},
        BodyCase{"UnknownMarkupGivesRawText", TextMarkupType(qint8(9)), "raw", "raw"},
        BodyCase{"MentionBecomesUserName", TextMarkupType::TextPlain, "hi @user#7!", "hi @mentioned!"},
        BodyCase{"MentionOfMissingUser", TextMarkupType::TextPlain, "hi @user#8", "hi @unknown8"}),
    [](const ::testing::TestParamInfo<BodyCase> &info) { return info.param.name; });

TEST_F(PushNotificationBuildersTest, TextMessageRecordCarriesRecipientAndSessionData)
{
    // The user id is the recipient's while the title is the author's nickname; the server id is
    // the engine's 16-byte id.
    const TextMessagePushNotification push = build(kAuthor, TextMarkupType::TextPlain, "x");
    EXPECT_EQ(push.m_clientType, ClientType::Android);
    EXPECT_EQ(push.m_title, "Ann Author");
    EXPECT_EQ(push.m_deviceToken, "device-token");
    EXPECT_EQ(push.m_badge, 0);
    EXPECT_EQ(push.m_serverId, m_engine->serverPropertyEngine()->serverId());
    EXPECT_EQ(push.m_serverId.size(), 16);
    EXPECT_EQ(push.m_userId, kRecipient) << "the recipient, not the author";
    EXPECT_EQ(push.m_roomId, 10);
    EXPECT_EQ(push.m_textMessageId, 55);
    EXPECT_TRUE(push.m_isClientSignedByProductionCertificate);
    EXPECT_EQ(push.m_pushNotificationEncryptionKey, "key");

    // An author the engine cannot find gives "Unknown User"; an author without a nickname gives
    // its user name.
    EXPECT_EQ(build(kGone, TextMarkupType::TextPlain, "x").m_title, "Unknown User");
    EXPECT_EQ(build(kRecipient, TextMarkupType::TextPlain, "x").m_title, "recipient") << "user name without nickname";
}

TEST_F(PushNotificationBuildersTest, NudgeAndCall)
{
    // For a nudge the server id is the one passed in, and the user id is the caller's
    // (kMentioned), whose nickname fills both title and body.
    const NudgePushNotification nudge = createNudgePushNotification(
        ClientType::iOS, m_engine.get(), "token", QByteArray(16, 's'), kMentioned, kRecipient, 10, false, QByteArray());
    EXPECT_EQ(nudge.m_title, "Nick");
    EXPECT_EQ(nudge.m_body, "Nick is calling you");
    EXPECT_EQ(nudge.m_serverId, QByteArray(16, 's'));
    EXPECT_EQ(nudge.m_userId, kMentioned);
    EXPECT_EQ(nudge.m_roomId, 10);

    const NudgePushNotification gone = createNudgePushNotification(
        ClientType::iOS, m_engine.get(), "token", QByteArray(), kGone, kRecipient, 10, false, QByteArray());
    EXPECT_EQ(gone.m_title, "Unknown User");
    EXPECT_EQ(gone.m_body, "Unknown User is calling you");

    const CallPushNotification call = createCallPushNotification(
        ClientType::Android, m_engine.get(), "voip", "call-1", 10, kAuthor, kRecipient, true, QByteArray("k"));
    EXPECT_EQ(call.m_callerUserName, "Ann Author");
    EXPECT_EQ(call.m_callId, "call-1");
    EXPECT_EQ(call.m_callerUserId, kAuthor);
    EXPECT_EQ(call.m_calleeUserId, kRecipient);
    EXPECT_EQ(call.m_serverId, m_engine->serverPropertyEngine()->serverId());
    // An unknown caller leaves the caller name empty instead of using the placeholder text a nudge
    // uses.
    const CallPushNotification unknownCaller = createCallPushNotification(
        ClientType::Android, m_engine.get(), "voip", "call-2", 10, kGone, kRecipient, true, QByteArray());
    EXPECT_TRUE(unknownCaller.m_callerUserName.isEmpty());
}

// A recipient who may not read other users' personal details gets the
// sender's user name in every kind of push, as on every other channel.
TEST_F(PushNotificationBuildersTest, ARecipientWhoMayNotSeePersonalDetailsGetsUserNames)
{
    GlobalPermissions basic = m_engine->serverPropertyEngine()->basicGlobalPermissions();
    basic.setCanSeeOtherUsersPropertiesPersonalDetails(PermissionState::Denied);
    m_engine->serverPropertyEngine()->setBasicGlobalPermissions(basic);

    // With the personal-details permission denied, the text title, the nudge title and body, and
    // the caller name all fall back to user names.
    EXPECT_EQ(build(kAuthor, TextMarkupType::TextPlain, "x").m_title, "author");
    const NudgePushNotification nudge = createNudgePushNotification(
        ClientType::iOS, m_engine.get(), "token", QByteArray(16, 's'), kMentioned, kRecipient, 10, false, QByteArray());
    EXPECT_EQ(nudge.m_title, "mentioned");
    EXPECT_EQ(nudge.m_body, "mentioned is calling you");
    const CallPushNotification call = createCallPushNotification(ClientType::Android, m_engine.get(), "voip", "call-1",
                                                                 10, kAuthor, kRecipient, true, QByteArray());
    EXPECT_EQ(call.m_callerUserName, "author");
    // The author reads its own details.
    const NudgePushNotification toSelf = createNudgePushNotification(
        ClientType::iOS, m_engine.get(), "token", QByteArray(16, 's'), kAuthor, kAuthor, 10, false, QByteArray());
    EXPECT_EQ(toSelf.m_title, "Ann Author");
}

} // namespace push_notification_builders_test
