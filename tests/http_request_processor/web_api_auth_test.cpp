// Login, the session cookie, the three ways to authenticate, logout and the
// routing of the web API, over real HTTPS connections with curl.

#include "web_test_support.h"

#include "log_capture.h"
#include "qstring_printer.h"

#include "engine/server_property_engine.h"
#include "persistent_data_entities/server_property/web_api_access_tokens.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QRegularExpression>

namespace {

using web_test::CurlReply;

// Fixture with three accounts that the cases below tell apart by id: admin (10, created with true
// as its last argument), alice (11) and sus (12, suspended). Every request goes through curl to
// the server that WebFixture sets up.
class WebApiAuthTest : public web_test::WebFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the fixture is ready before createUser is called.
        web_test::WebFixture::SetUp();
        // The admin password contains a colon, which makes it easy to spot in the log check at the
        // end of the login test.
        m_admin = createUser(10, QStringLiteral("admin"), QStringLiteral("Adm1n:pw"), UserStatus::Active, true);
        m_alice = createUser(11, QStringLiteral("alice"), QStringLiteral("alice-pw"));
        m_suspended = createUser(12, QStringLiteral("sus"), QStringLiteral("sus-pw"), UserStatus::Suspended);
    }

    // Logs in and returns the session id in hexadecimal.
    QString loginHex(const QString &userName, const QString &password)
    {
        // Any reply other than 200 fails the calling test, but this still returns whatever
        // userSessionId the body holds, or an empty string.
        const CurlReply reply = login(userName, password);
        EXPECT_EQ(reply.statusCode, 200) << reply.body.toStdString();
        return reply.json().value(QStringLiteral("userSessionId")).toString();
    }

    // The status route echoes the identity the request was authenticated as, so the cases compare
    // its body to see which credential was accepted.
    CurlReply status(const QStringList &args) { return curl(QStringLiteral("/api/v1/status"), args); }

    // Each helper returns a pair of curl arguments, so cases can join them with + to send a header
    // and a cookie together.
    static QStringList header(const QString &value) { return {QStringLiteral("-H"), value}; }
    static QStringList cookie(const QString &value) { return {QStringLiteral("--cookie"), value}; }
    static QString basic(const QByteArray &userColonPassword)
    {
        // Basic credentials are the Base64 of the raw "user:password" bytes, so the tests can pass
        // pieces with extra colons or none at all.
        return QStringLiteral("Authorization: Basic ") + QString::fromLatin1(userColonPassword.toBase64());
    }

    // Gives the user a web API access token; returns the raw token.
    QByteArray grantAccessToken(qint64 userId, const QByteArray &rawToken)
    {
        // Read, insert, write back: the engine holds the whole token set. Only the SHA-1 digest of
        // the raw bytes goes in, and clients later present the raw bytes in hex.
        WebApiAccessTokens tokens = m_engine->serverPropertyEngine()->webApiAccessTokens();
        tokens.insert(WebApiAccessToken(userId, -1, QCryptographicHash::hash(rawToken, QCryptographicHash::Sha1)));
        m_engine->serverPropertyEngine()->setWebApiAccessTokens(tokens);
        return rawToken;
    }

    // Every refusal has the same shape: the body holds exactly httpStatusCode and errorText, it is
    // sent as JSON without a CORS header, and it carries Cache-Control.
    static void expectJsonError(const CurlReply &reply, int status, const QString &errorText)
    {
        EXPECT_EQ(reply.statusCode, status) << reply.body.toStdString();
        EXPECT_EQ(reply.json(), (QJsonObject{{QStringLiteral("httpStatusCode"), status},
                                             {QStringLiteral("errorText"), errorText}}))
            << reply.body.toStdString();
        EXPECT_EQ(reply.header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
        EXPECT_FALSE(reply.hasHeader(QStringLiteral("Access-Control-Allow-Origin")));
        EXPECT_TRUE(reply.hasHeader(QStringLiteral("Cache-Control")));
    }

    User m_admin;
    User m_alice;
    User m_suspended;
};

TEST_F(WebApiAuthTest, LoginSetsTheSessionCookieAndRefusalsClearIt)
{
    // Collects log output for the whole test, so the checks at its end cover both the successful
    // login and the refusals.
    LogCapture logs;
    const CurlReply ok = login(QStringLiteral("admin"), QStringLiteral("Adm1n:pw"));
    ASSERT_EQ(ok.statusCode, 200) << ok.body.toStdString();
    const QJsonObject json = ok.json();
    EXPECT_EQ(json.value(QStringLiteral("userId")).toInteger(), 10);
    EXPECT_EQ(json.value(QStringLiteral("httpStatusCode")).toInt(), 200);
    EXPECT_FALSE(json.contains(QStringLiteral("errorText")));
    const QString sessionHex = json.value(QStringLiteral("userSessionId")).toString();
    // 64 lowercase hex digits, i.e. a 32-byte session id.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(sessionHex).hasMatch()) << sessionHex.toStdString();
    EXPECT_EQ(ok.header(QStringLiteral("Set-Cookie")),
              QStringLiteral("KestroUserSessionId=%1;Path=/api/v1;Secure;HttpOnly;SameSite=Strict;").arg(sessionHex));
    EXPECT_EQ(ok.header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
    // The hex in the reply decodes to the very key the session pool stores, so the cookie and the
    // pool agree.
    ASSERT_NE(sessionPool()->findUserSessionByUserSessionId(QByteArray::fromHex(sessionHex.toLatin1())), nullptr);

    // Wrong password, unknown user and suspended user all get the same text, so the reply does not
    // reveal which check failed.
    for (const auto &[userName, password] : {std::pair{QStringLiteral("admin"), QStringLiteral("wrong")},
                                             std::pair{QStringLiteral("nobody"), QStringLiteral("x")},
                                             std::pair{QStringLiteral("sus"), QStringLiteral("sus-pw")}}) {
        SCOPED_TRACE(userName.toStdString());
        const CurlReply refused = login(userName, password);
        expectJsonError(refused, 401, QStringLiteral("The username or password is invalid."));
        // A refusal sends the same cookie with an empty value, which replaces any session cookie
        // the browser still holds.
        EXPECT_EQ(refused.header(QStringLiteral("Set-Cookie")),
                  QStringLiteral("KestroUserSessionId=;Path=/api/v1;Secure;HttpOnly;SameSite=Strict;"));
    }

    // A body that is not JSON, and an array (empty credentials, refused).
    const QStringList post{QStringLiteral("-X"), QStringLiteral("POST"), QStringLiteral("--data-binary")};
    // An unparseable body gets 400 with no errorText member at all, unlike the refusals checked by
    // expectJsonError.
    const CurlReply notJson = curl(QStringLiteral("/api/v1/login"), post + QStringList{QStringLiteral("{nope")});
    EXPECT_EQ(notJson.statusCode, 400);
    EXPECT_EQ(notJson.json(), (QJsonObject{{QStringLiteral("httpStatusCode"), 400}})) << notJson.body.toStdString();
    // "[1]" parses as JSON but yields no userName or password, so it is handled as empty
    // credentials and refused with 401, not 400.
    EXPECT_EQ(curl(QStringLiteral("/api/v1/login"), post + QStringList{QStringLiteral("[1]")}).statusCode, 401);

    // Neither the issued session id nor the password may appear in any log line.
    EXPECT_FALSE(logs.contains(sessionHex));
    EXPECT_FALSE(logs.contains(QStringLiteral("Adm1n:pw")));
}

TEST_F(WebApiAuthTest, StatusAnswersThroughCookieBearerAccessTokenAndBasic)
{
    const QString sessionHex = loginHex(QStringLiteral("alice"), QStringLiteral("alice-pw"));
    // The token belongs to admin (10) while the session belongs to alice (11), so the userId in
    // each reply shows which credential was used.
    const QByteArray token = grantAccessToken(10, QByteArray::fromHex("00112233445566778899aabbccddeeff"));

    struct Case
    {
        const char *name;
        QStringList args;
        qint64 userId;
        QString userSessionId;
    };
    // userSessionId is empty for the access token and for Basic, since neither of them opens a
    // session. The bearer cases show that both the scheme name and the hex digits are matched
    // without regard to case.
    const Case cases[] = {
        {"cookie", cookie(QStringLiteral("KestroUserSessionId=") + sessionHex), 11, sessionHex},
        {"bearer upper case", header(QStringLiteral("Authorization: bearer ") + sessionHex.toUpper()), 11, sessionHex},
        {"bearer mixed case", header(QStringLiteral("Authorization: BEARER ") + sessionHex.left(10).toUpper()
                                     + sessionHex.mid(10)), 11, sessionHex},
        {"access token", header(QStringLiteral("Authorization: Bearer ") + QString::fromLatin1(token.toHex())), 10, {}},
        {"access token in the cookie", cookie(QStringLiteral("KestroUserSessionId=") + QString::fromLatin1(token.toHex())),
         10, {}},
        {"basic", header(basic("alice:alice-pw")), 11, {}},
        {"empty header falls back to the cookie",
         header(QStringLiteral("Authorization;")) + cookie(QStringLiteral("KestroUserSessionId=") + sessionHex), 11,
         sessionHex},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CurlReply reply = status(c.args);
        ASSERT_EQ(reply.statusCode, 200) << reply.body.toStdString();
        EXPECT_EQ(reply.json(), (QJsonObject{{QStringLiteral("userId"), c.userId},
                                             {QStringLiteral("userSessionId"), c.userSessionId},
                                             {QStringLiteral("httpStatusCode"), 200}}))
            << reply.body.toStdString();
        EXPECT_EQ(reply.header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
    }
}

TEST_F(WebApiAuthTest, EveryReachableRefusalOverHttp)
{
    const QString sessionHex = loginHex(QStringLiteral("alice"), QStringLiteral("alice-pw"));
    // User 999 is never created, and user 12 is suspended. The 64 'a' characters are valid hex
    // that matches no session, so they reach the lookup instead of the format check.
    const QByteArray orphanToken = grantAccessToken(999, QByteArray(16, 'o'));
    const QByteArray suspendedToken = grantAccessToken(12, QByteArray(16, 's'));
    const QString unknownSession = QString(64, QLatin1Char('a'));

    struct Case
    {
        const char *name;
        QStringList args;
        int status;
        QString errorText;
    };
    // Malformed input is refused with 400, and well-formed credentials that match nothing with
    // 401. An unparseable cookie counts as no cookie, and a present but wrong header does not fall
    // back to a valid cookie.
    const Case cases[] = {
        {"nothing", {}, 400, QStringLiteral("The Authorization HTTP-header or KestroUserSessionId cookie expected")},
        {"scheme alone", header(QStringLiteral("Authorization: Bearer")), 400,
         QStringLiteral("Malformed the Authorization HTTP-header value")},
        {"digest", header(QStringLiteral("Authorization: Digest abc")), 400,
         QStringLiteral("Unsupported Authorization scheme: Digest")},
        {"bearer not hex", header(QStringLiteral("Authorization: Bearer xyz1")), 400,
         QStringLiteral("The Bearer must be in hex format")},
        {"bearer odd length", header(QStringLiteral("Authorization: Bearer abc")), 400,
         QStringLiteral("The Bearer must be in hex format")},
        {"bearer unknown", header(QStringLiteral("Authorization: Bearer ") + unknownSession), 401,
         QStringLiteral("Wrong Bearer, please renew Web API Access Token")},
        {"token of a missing user", header(QStringLiteral("Authorization: Bearer ") + QString::fromLatin1(orphanToken.toHex())),
         401, QStringLiteral("User not found by userId=999.")},
        {"token of a suspended user",
         header(QStringLiteral("Authorization: Bearer ") + QString::fromLatin1(suspendedToken.toHex())), 401,
         QStringLiteral("User status must be active for user sus")},
        {"basic three pieces", header(basic("alice:a:b")), 401, QStringLiteral("Invalid authentication parameters")},
        {"basic no colon", header(basic("alice")), 401, QStringLiteral("Invalid authentication parameters")},
        {"basic unknown user", header(basic("bob:x")), 401, QStringLiteral("No such user \"bob\"")},
        {"basic wrong password", header(basic("alice:nope")), 401, QStringLiteral("Invalid password")},
        {"basic suspended", header(basic("sus:sus-pw")), 401, QStringLiteral("User status must be active for user \"sus\"")},
        {"cookie not hex", cookie(QStringLiteral("KestroUserSessionId=zz")), 400,
         QStringLiteral("The Authorization HTTP-header or KestroUserSessionId cookie expected")},
        {"valid cookie, wrong header",
         header(QStringLiteral("Authorization: Bearer ") + unknownSession)
             + cookie(QStringLiteral("KestroUserSessionId=") + sessionHex),
         401, QStringLiteral("Wrong Bearer, please renew Web API Access Token")},
    };
    LogCapture logs;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectJsonError(status(c.args), c.status, c.errorText);
    }
    // Credentials never reach a log, not even malformed ones.
    EXPECT_FALSE(logs.contains(unknownSession));
    EXPECT_FALSE(logs.contains(QString::fromLatin1(orphanToken.toHex())));
    EXPECT_FALSE(logs.contains(QStringLiteral("xyz1")));
    // The parse failure is logged at critical level with a fixed prefix, while the offending value
    // (xyz1) stays out of the log.
    EXPECT_TRUE(logs.contains(QtCriticalMsg, QStringLiteral("Cannot parse userSessionIdHex:")));
}

TEST_F(WebApiAuthTest, LogoutEndsTheCookieSessionOnly)
{
    const QString sessionHex = loginHex(QStringLiteral("alice"), QStringLiteral("alice-pw"));
    const QStringList sessionCookie = cookie(QStringLiteral("KestroUserSessionId=") + sessionHex);
    const QStringList post{QStringLiteral("-X"), QStringLiteral("POST")};

    // Basic credentials carry no session: logging out through them removes nothing.
    const CurlReply basicLogout = curl(QStringLiteral("/api/v1/logout"), post + header(basic("alice:alice-pw")));
    EXPECT_EQ(basicLogout.statusCode, 200);
    EXPECT_EQ(basicLogout.json(), (QJsonObject{{QStringLiteral("httpStatusCode"), 200}}));
    EXPECT_EQ(status(sessionCookie).statusCode, 200);

    const CurlReply logout = curl(QStringLiteral("/api/v1/logout"), post + sessionCookie);
    EXPECT_EQ(logout.statusCode, 200) << logout.body.toStdString();
    // Logout does not clear the cookie in its reply; the session ends only on the server side.
    EXPECT_FALSE(logout.hasHeader(QStringLiteral("Set-Cookie")));
    // Polled rather than checked once, so the removal may land after the reply has arrived.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !sessionPool()->findUserSessionByUserSessionId(QByteArray::fromHex(sessionHex.toLatin1())); },
        30000));
    // Once removed, the old cookie gets the same refusal as an unknown bearer.
    expectJsonError(status(sessionCookie), 401, QStringLiteral("Wrong Bearer, please renew Web API Access Token"));
}

TEST_F(WebApiAuthTest, RoutingRefusesUnknownPathsAfterAuthentication)
{
    const QStringList alice = header(basic("alice:alice-pw"));
    struct Case
    {
        const char *name;
        QString path;
        QStringList args;
        int status;
        QString errorText;
    };
    // Authentication comes before routing, so without credentials even a wrong path or method
    // reports the missing-credentials error. Paths are not normalised: a trailing slash, another
    // version or the wrong method all give "Wrong request path".
    const Case cases[] = {
        {"other version", QStringLiteral("/api/v2/rooms"), alice, 400, QStringLiteral("Wrong request path")},
        {"login by GET", QStringLiteral("/api/v1/login"), alice, 400, QStringLiteral("Wrong request path")},
        {"status by POST", QStringLiteral("/api/v1/status"), alice + QStringList{QStringLiteral("-X"), QStringLiteral("POST")},
         400, QStringLiteral("Wrong request path")},
        {"trailing slash", QStringLiteral("/api/v1/status/"), alice, 400, QStringLiteral("Wrong request path")},
        {"no credentials first", QStringLiteral("/api/v2/rooms"), {}, 400,
         QStringLiteral("The Authorization HTTP-header or KestroUserSessionId cookie expected")},
        {"login by GET without credentials", QStringLiteral("/api/v1/login"), {}, 400,
         QStringLiteral("The Authorization HTTP-header or KestroUserSessionId cookie expected")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectJsonError(curl(c.path, c.args), c.status, c.errorText);
    }
    // The query is not part of the path.
    EXPECT_EQ(curl(QStringLiteral("/api/v1/status?x=1"), alice).statusCode, 200);
}

} // namespace
