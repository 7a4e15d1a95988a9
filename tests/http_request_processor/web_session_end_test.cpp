// The web API of a session that ended: from the turn its user is renamed or
// given a new password, or it logs out, every request of it is refused with
// 401 (with the cookie or with the session id as a Bearer, on a new connection
// or on the keep-alive connection that carried the logout) and its event
// streams are closed with 1008 before anything more reaches them.

#include "built_in_data_web_fixture.h"

#include "qstring_printer.h"

#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "storage/storage_interface/dao/text_message_window_budget.h"

#include <QtCore/QProcess>

#include <functional>

namespace {

using web_test::CurlReply;

class WebSessionEndTest : public web_test::BuiltInDataWebFixture
{
protected:
    static QString sessionHexOf(const QString &cookie) { return cookie.section(QLatin1Char('='), 1); }

    // Stores the user as changed and waits for the commit.
    void changeUser(qint64 userId, const std::function<User(const User &)> &change)
    {
        const User changed = change(m_engine->userEngine()->findUserByUserId(userId));
        m_engine->runOperation([&] { m_engine->userEngine()->updateUser(changed); });
        ASSERT_TRUE(waitUntilPassEnds(m_engine.get()));
    }

    bool isStored(qint64 roomId, const QString &text)
    {
        for (const TextMessage &message : m_engine->textMessageEngine()->selectNextTextMessagesInRoom(
                 roomId, 0, 0, 1000000, TextMessageWindowBudget::kUnbounded)) {
            if (message.text() == text) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(WebSessionEndTest, WritesAndStreamsStopWhenTheUserIsRenamedOrGivenANewPassword)
{
    struct Case
    {
        const char *label;
        QString userName;
        QString password;
        qint64 userId;
        std::function<User(const User &)> change;
    };
    const QList<Case> cases = {
        {"password change", QStringLiteral("alice"), QStringLiteral("tarvy"), m_aliceId,
         [](const User &user) {
             return User(user.userId(), user.userName(), User::hashPassword(QStringLiteral("another")), user.status(),
                         user.isAdmin(), user.properties(), user.createdUtcMillis(), user.lastModifiedUtcMillis() + 1);
         }},
        {"rename", QStringLiteral("bob"), QStringLiteral("qzx"), m_bobId,
         [](const User &user) {
             return User(user.userId(), QStringLiteral("robert"), user.passwordHash(), user.status(), user.isAdmin(),
                         user.properties(), user.createdUtcMillis(), user.lastModifiedUtcMillis() + 1);
         }},
    };
    const QString messagesPath = QStringLiteral("/api/v1/rooms/%1/messages").arg(m_welcomeRoomId);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString cookie = loginCookie(c.userName, c.password);
        web_test::EventStreamClient *stream = openAcceptedStream(cookie);
        ASSERT_EQ(post(messagesPath, content(QStringLiteral("before the %1").arg(c.label)), cookie).statusCode, 200);
        ASSERT_EQ(stream->waitForMessages(2).size(), 2) << stream->diagnostics().toStdString();

        changeUser(c.userId, c.change);
        const QString withCookie = QStringLiteral("with the cookie after the %1").arg(c.label);
        const QString withBearer = QStringLiteral("with the Bearer after the %1").arg(c.label);
        EXPECT_EQ(post(messagesPath, content(withCookie), cookie).statusCode, 401);
        const CurlReply bearer =
            curl(messagesPath,
                 {QStringLiteral("-H"), QStringLiteral("Authorization: Bearer ") + sessionHexOf(cookie),
                  QStringLiteral("-X"), QStringLiteral("POST"), QStringLiteral("--data-binary"),
                  QString::fromUtf8(content(withBearer))});
        EXPECT_EQ(bearer.statusCode, 401) << bearer.body.toStdString();
        EXPECT_FALSE(isStored(m_welcomeRoomId, withCookie));
        EXPECT_FALSE(isStored(m_welcomeRoomId, withBearer));

        // A message another member posts now does not reach the stream, which is closed by policy.
        const QString later = QStringLiteral("posted by the administrator after the %1").arg(c.label);
        m_engine->runOperation([&] {
            m_engine->textMessageEngine()->createNewTextMessage(m_adminId, m_welcomeRoomId, 0, TextMessageType::Regular,
                                                                TextMarkupType::TextPlain, later,
                                                                TextMessageProperties());
        });
        EXPECT_TRUE(stream->waitForClose().startsWith(QStringLiteral("1008"))) << stream->diagnostics().toStdString();
        EXPECT_FALSE(stream->diagnostics().contains(later)) << stream->diagnostics().toStdString();
        web_test::EventStreamClient *refused = openStream(cookie);
        EXPECT_TRUE(refused->waitForClose().startsWith(QStringLiteral("1008"))) << refused->diagnostics().toStdString();
    }
}

TEST_F(WebSessionEndTest, TheRequestAfterALogoutOnItsConnectionIsRefused)
{
    // curl sends the second request on the connection of the first: each line
    // is the status and how many connections that request opened.
    const QString cookie = bobCookie();
    const QStringList perRequest{QStringLiteral("-s"),         QStringLiteral("-k"),
                                 QStringLiteral("--max-time"), QStringLiteral("30"),
                                 QStringLiteral("-o"),         QStringLiteral("/dev/null"),
                                 QStringLiteral("-w"),         QStringLiteral("%{http_code} %{num_connects}\\n"),
                                 QStringLiteral("--cookie"),   cookie};
    QProcess curl;
    curl.setProgram(QStringLiteral(KESTRO_CURL_TOOL));
    curl.setArguments(perRequest
                      + QStringList{QStringLiteral("-X"), QStringLiteral("POST"), url(QStringLiteral("/api/v1/logout")),
                                    QStringLiteral("--next")}
                      + perRequest + QStringList{url(QStringLiteral("/api/v1/rooms"))});
    curl.start();
    ASSERT_TRUE(QTest::qWaitFor([&curl] { return curl.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(QString::fromLatin1(curl.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("200 1"), QStringLiteral("401 0")}));
    EXPECT_EQ(get(QStringLiteral("/api/v1/rooms"), cookie).statusCode, 401);
}

} // namespace
