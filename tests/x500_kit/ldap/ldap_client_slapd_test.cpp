/*
 * Runs the LDAP client against a real slapd started by SlapdServer. The suite starts it once and
 * loads it with a small directory: a base, ou=people with three inetOrgPerson entries (one with a
 * non-ASCII cn) and an empty ou. Each test makes its own clients, parented to the fixture's owner
 * so they go when the test ends; newClient connects, and newBoundClient also binds as the root DN.
 * Requests return result objects whose state the tests poll through the event loop until it leaves
 * InProgress. A separate test starts its own slapd with large entries and stops it in the middle
 * of a search.
 */
#include "x500_kit/ldap/impl/ldap_client_impl.h"
#include "x500_kit/ldap/impl/ldap_search_results_impl.h"
#include "x500_kit/ldap/ldap_client.h"
#include "x500_kit/ldap/ldap_operation_result.h"
#include "x500_kit/ldap/ldap_search_equality_match_filter.h"
#include "x500_kit/ldap/ldap_search_present_filter.h"
#include "x500_kit/ldap/ldap_search_results.h"

#include "log_capture.h"
#include "slapd_server.h"

#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Upper bound only; every wait ends as soon as its condition holds.
constexpr int kSlapdWaitMs = 30000;

// Builds the DN of a person under ou=people; uid "alice" gives uid=alice,ou=people followed by the
// base DN.
QString slapdPeopleDn(const char *uid)
{
    return QStringLiteral("uid=%1,ou=people,%2").arg(QLatin1String(uid), QLatin1String(SlapdServer::BaseDn));
}

// Returns LDIF text in which blank lines separate entries. The juergen cn uses "::" with base64 of
// its UTF-8 octets, so the non-ASCII name reaches the server intact and can be compared as UTF-8
// later. ou=empty has no children and later serves as the target of a move.
QByteArray slapdDirectoryLdif()
{
    const QByteArray base = SlapdServer::BaseDn;
    return "dn: " + base + "\nobjectClass: dcObject\nobjectClass: organization\no: Example\ndc: example\n\n"
           "dn: ou=people," + base + "\nobjectClass: organizationalUnit\nou: people\n\n"
           "dn: uid=alice,ou=people," + base + "\nobjectClass: inetOrgPerson\nuid: alice\ncn: Alice Liddell\n"
           "sn: Liddell\nmail: alice@example.com\nmail: alice.liddell@example.com\nuserPassword: alice-secret\n\n"
           "dn: uid=bob,ou=people," + base + "\nobjectClass: inetOrgPerson\nuid: bob\ncn: Bob Builder\n"
           "sn: Builder\nmail: bob@example.com\nuserPassword: bob-secret\n\n"
           "dn: uid=juergen,ou=people," + base + "\nobjectClass: inetOrgPerson\nuid: juergen\ncn:: "
           + QByteArray("J\xC3\xBCrgen Gro\xC3\x9F").toBase64() + "\nsn: Gross\nuserPassword: juergen-secret\n\n"
           "dn: ou=empty," + base + "\nobjectClass: organizationalUnit\nou: empty\n\n";
}

// One slapd with the small directory above for every test of the suite.
class LdapClientSlapdTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Started once for the suite. A start or load error is stored instead of asserted here,
        // because SetUp turns it into a failure of every test with that message.
        s_server = new SlapdServer;
        QString error;
        // load runs only if start succeeded, so error holds whichever step failed.
        if (!s_server->start(&error) || !s_server->load(slapdDirectoryLdif(), &error))
            s_startError = error;
    }

    static void TearDownTestSuite()
    {
        // Deleting the server ends the slapd it started, after the last test of the suite.
        delete s_server;
        s_server = nullptr;
    }

    // Each test fails at once with the suite's start error instead of timing out against a server
    // that is not there.
    void SetUp() override { ASSERT_TRUE(s_startError.isEmpty()) << s_startError.toStdString(); }

    // A client of its own, connected (and bound when a DN is given).
    LdapClient *newClient(bool ssl = false)
    {
        LdapClient *client = LdapClient::create(&m_owner);
        // The SSL port is separate from the plain one; the ssl flag picks both the port and the
        // transport.
        client->connect(QStringLiteral("127.0.0.1"), ssl ? s_server->sslPort() : s_server->port(), ssl);
        // Waits for any change from Disconnected and then checks that it is Connected, so a failed
        // connection is reported at once instead of after the full wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return client->state() != LdapClient::Disconnected; }, kSlapdWaitMs));
        EXPECT_EQ(client->state(), LdapClient::Connected);
        return client;
    }

    LdapClient *newBoundClient(bool ssl = false)
    {
        LdapClient *client = newClient(ssl);
        client->bind(QString::fromLatin1(SlapdServer::RootDn), QString::fromLatin1(SlapdServer::RootPassword));
        // Same pattern for the bind: leaving Connected ends the wait, so BindFailed or Error shows
        // up immediately.
        EXPECT_TRUE(QTest::qWaitFor([&] { return client->state() != LdapClient::Connected; }, kSlapdWaitMs));
        EXPECT_EQ(client->state(), LdapClient::Bound);
        return client;
    }

    static LdapSearchParameters peopleSearch(std::shared_ptr<const LdapSearchFilter> filter,
                                             const QStringList &attributes,
                                             const QString &base = QStringLiteral("ou=people,dc=example,dc=com"))
    {
        // A whole-subtree search that always dereferences aliases with a time limit of 8. The
        // default base is ou=people, and tests pass another base to search elsewhere.
        return LdapSearchParameters(base, LdapSearchParameters::WholeSubtree, LdapSearchParameters::DerefAlways, 0, 8,
                                    false, std::move(filter), attributes);
    }

    // Both overloads return true when the result left InProgress, which means it ended, not that
    // it succeeded.
    static bool waitEnded(const LdapSearchResults *results)
    {
        return QTest::qWaitFor([&] { return results->state() != LdapSearchResults::InProgress; }, kSlapdWaitMs);
    }

    static bool waitEnded(const LdapOperationResult *result)
    {
        return QTest::qWaitFor([&] { return result->state() != LdapOperationResult::InProgress; }, kSlapdWaitMs);
    }

    static QStringList objectNames(const LdapSearchResults *results)
    {
        QStringList names;
        for (const LdapSearchResultEntry &entry : results->entries())
            names.append(entry.objectName());
        // Sorted, because the tests compare sets of DNs and not the order the server sends them
        // in.
        names.sort();
        return names;
    }

    // Returns the values of the first attribute whose name matches exactly (case-sensitive) as
    // strings. An attribute that is absent, for example one not requested, gives an empty list.
    static QStringList values(const LdapSearchResultEntry &entry, const QString &name)
    {
        for (const LdapAttribute &attribute : entry.attributes()) {
            if (attribute.name() == name)
                return ldapValuesToStringList(attribute.values());
        }
        return {};
    }

    // Clients created in a test are children of this object, so they are deleted with the fixture
    // after each test.
    QObject m_owner;
    // Shared by all tests of the suite; created in SetUpTestSuite and deleted in
    // TearDownTestSuite.
    static SlapdServer *s_server;
    static QString s_startError;
};

SlapdServer *LdapClientSlapdTest::s_server = nullptr;
QString LdapClientSlapdTest::s_startError;

TEST_F(LdapClientSlapdTest, BindsWithIdOneAndSearchesWithIdTwo)
{
    // Created without newClient so that a bind can be tried before any connection exists.
    LdapClient *client = LdapClient::create(&m_owner);
    QList<QPair<qint32, qint32>> received; // type, message id
    // Records every decoded message's type and id, to show which message id each request used.
    QObject::connect(static_cast<ldap_impl::LDAPClientImpl *>(client), &ldap_impl::LDAPClientImpl::newLDAPMessage,
                     &m_owner, [&](const ldap_impl::LDAPMessage &m) { received.append({m.type(), m.messageId()}); });
    int stateSignals = 0;
    QObject::connect(client, &LdapClient::stateChanged, &m_owner, [&] { ++stateSignals; });
    // Before the connection is there a bind is not sent and changes nothing.
    client->bind(QString::fromLatin1(SlapdServer::RootDn), QString::fromLatin1(SlapdServer::RootPassword));
    EXPECT_EQ(client->state(), LdapClient::Disconnected);
    EXPECT_EQ(stateSignals, 0);

    LogCapture log;
    client->connect(QStringLiteral("127.0.0.1"), s_server->port(), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->state() == LdapClient::Connected; }, kSlapdWaitMs));
    // The info log names the host and the port actually connected to.
    EXPECT_TRUE(log.contains(QtInfoMsg, QStringLiteral("Connected to: 127.0.0.1:%1").arg(s_server->port())));

    // Not bound yet: no object and no message id used.
    EXPECT_EQ(client->search(peopleSearch(std::make_shared<LdapSearchPresentFilter>(QStringLiteral("uid")), {})),
              nullptr);
    client->bind(QString::fromLatin1(SlapdServer::RootDn), QString::fromLatin1(SlapdServer::RootPassword));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->state() == LdapClient::Bound; }, kSlapdWaitMs));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0), (QPair<qint32, qint32>(ldap_impl::LDAPMessage::BindResponse, 1)));
    // Two state changes, Disconnected to Connected and then Connected to Bound; the early bind
    // added none.
    EXPECT_EQ(stateSignals, 2);
    // All captured log lines are joined into one text, and the root password must appear nowhere
    // in it.
    EXPECT_FALSE(log.messages().join(QLatin1Char('\n')).contains(QString::fromLatin1(SlapdServer::RootPassword)));

    LdapSearchResults *results = client->search(peopleSearch(
        std::make_shared<LdapSearchEqualityMatchFilter>(QStringLiteral("uid"), LdapAttributeValue(QStringLiteral("alice"))),
        {QStringLiteral("mail"), QStringLiteral("cn")}));
    ASSERT_NE(results, nullptr);
    // The refused search before the bind used no id, so this search, the second request sent, gets
    // id 2.
    EXPECT_EQ(static_cast<ldap_impl::LDAPSearchResultsImpl *>(results)->messageId(), 2);
    EXPECT_EQ(results->client(), client);
    ASSERT_TRUE(waitEnded(results));
    EXPECT_EQ(results->state(), LdapSearchResults::Done);
    EXPECT_EQ(results->result().code(), LdapResultCode::Success);
    ASSERT_EQ(results->entries().size(), 1);
    const LdapSearchResultEntry &alice = results->entries().at(0);
    EXPECT_EQ(alice.objectName(), slapdPeopleDn("alice"));
    // Both values of the multi-valued mail attribute come back, in the order they were loaded.
    EXPECT_EQ(values(alice, QStringLiteral("mail")),
              QStringList({QStringLiteral("alice@example.com"), QStringLiteral("alice.liddell@example.com")}));
    EXPECT_EQ(values(alice, QStringLiteral("cn")), QStringList({QStringLiteral("Alice Liddell")}));
    EXPECT_TRUE(values(alice, QStringLiteral("sn")).isEmpty()) << "only the requested attributes";
}

TEST_F(LdapClientSlapdTest, PresentSearchReturnsEveryEntryWithItsAttributes)
{
    LdapClient *client = newBoundClient();
    LdapSearchResults *results = client->search(
        peopleSearch(std::make_shared<LdapSearchPresentFilter>(QStringLiteral("uid")), {QStringLiteral("cn")}));
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(waitEnded(results));
    EXPECT_EQ(results->state(), LdapSearchResults::Done);
    // Only entries with a uid match, so ou=people, the search base, is not among the results.
    EXPECT_EQ(objectNames(results), QStringList({slapdPeopleDn("alice"), slapdPeopleDn("bob"), slapdPeopleDn("juergen")}));
    for (const LdapSearchResultEntry &entry : results->entries()) {
        if (entry.objectName() == slapdPeopleDn("juergen")) {
            // The cn loaded as base64 must come back as the same UTF-8 name.
            EXPECT_EQ(values(entry, QStringLiteral("cn")), QStringList({QString::fromUtf8("J\xC3\xBCrgen Gro\xC3\x9F")}));
        }
    }

    // An equality match that finds nothing ends Done and empty: "no such user".
    LdapSearchResults *nobody = client->search(peopleSearch(
        std::make_shared<LdapSearchEqualityMatchFilter>(QStringLiteral("uid"), LdapAttributeValue(QStringLiteral("carol"))),
        {}));
    ASSERT_TRUE(waitEnded(nobody));
    EXPECT_EQ(nobody->state(), LdapSearchResults::Done);
    EXPECT_TRUE(nobody->entries().isEmpty());
}

TEST_F(LdapClientSlapdTest, ASearchTheServerRefusesEndsFailedWithItsResult)
{
    LdapClient *client = newBoundClient();
    // A base DN that does not exist in the loaded directory.
    LdapSearchResults *results =
        client->search(peopleSearch(std::make_shared<LdapSearchPresentFilter>(QStringLiteral("uid")), {},
                                    QStringLiteral("ou=missing,dc=example,dc=com")));
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(waitEnded(results));
    EXPECT_EQ(results->state(), LdapSearchResults::Failed);
    // The failed search keeps the server's result code, so callers can tell why it failed.
    EXPECT_EQ(results->result().code(), LdapResultCode::NoSuchObject);
    EXPECT_TRUE(results->entries().isEmpty());
    // A refused search fails only itself, and the bind stays in place.
    EXPECT_EQ(client->state(), LdapClient::Bound);
}

TEST_F(LdapClientSlapdTest, TwoSearchesAtOnceKeepTheirEntriesApart)
{
    LdapClient *client = newBoundClient();
    // Both searches are sent before either is answered, so their replies share one connection;
    // message ids keep each entry with its own search.
    LdapSearchResults *everyone =
        client->search(peopleSearch(std::make_shared<LdapSearchPresentFilter>(QStringLiteral("uid")), {}));
    LdapSearchResults *bob = client->search(peopleSearch(
        std::make_shared<LdapSearchEqualityMatchFilter>(QStringLiteral("uid"), LdapAttributeValue(QStringLiteral("bob"))),
        {}));
    ASSERT_NE(everyone, nullptr);
    ASSERT_NE(bob, nullptr);
    ASSERT_TRUE(waitEnded(everyone));
    ASSERT_TRUE(waitEnded(bob));
    EXPECT_EQ(objectNames(everyone), QStringList({slapdPeopleDn("alice"), slapdPeopleDn("bob"), slapdPeopleDn("juergen")}));
    // bob is in both lists, because each search gets every entry its own filter matches.
    EXPECT_EQ(objectNames(bob), QStringList({slapdPeopleDn("bob")}));
}

TEST_F(LdapClientSlapdTest, WrongOrEmptyPasswordGivesBindFailed)
{
    {
        LdapClient *client = newClient();
        LogCapture log;
        client->bind(slapdPeopleDn("alice"), QStringLiteral("wrong"));
        // This bind reaches the server and is refused there, unlike the empty password below.
        ASSERT_TRUE(QTest::qWaitFor([&] { return client->state() != LdapClient::Connected; }, kSlapdWaitMs));
        EXPECT_EQ(client->state(), LdapClient::BindFailed);
        EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("LDAP bind error, result: m_code=InvalidCredentials (49)")));
        // A client whose bind failed hands out no search object.
        EXPECT_EQ(client->search(peopleSearch(std::make_shared<LdapSearchPresentFilter>(QStringLiteral("uid")), {})),
                  nullptr);
    }
    {
        // The server would take this as an unauthenticated bind and say Success.
        LdapClient *client = newClient();
        // Refused before anything is sent: BindFailed is set synchronously, with no wait needed.
        client->bind(slapdPeopleDn("alice"), QString());
        EXPECT_EQ(client->state(), LdapClient::BindFailed);
    }
    {
        LdapClient *client = newClient();
        // The same DN with its loaded password binds, so the failures above come from the password
        // alone.
        client->bind(slapdPeopleDn("alice"), QStringLiteral("alice-secret"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return client->state() != LdapClient::Connected; }, kSlapdWaitMs));
        EXPECT_EQ(client->state(), LdapClient::Bound);
    }
}

TEST_F(LdapClientSlapdTest, LdapsConnectsDespiteTheSelfSignedCertificate)
{
    LogCapture log;
    // Bound over the SSL port; the warning shows that certificate errors were ignored instead of
    // ending the connection.
    LdapClient *client = newBoundClient(true);
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Ignored SSL Errors: ")));
    EXPECT_TRUE(log.contains(QtInfoMsg, QStringLiteral("Encrypted connection: 127.0.0.1:%1").arg(s_server->sslPort())));
    LdapSearchResults *results = client->search(peopleSearch(
        std::make_shared<LdapSearchEqualityMatchFilter>(QStringLiteral("uid"), LdapAttributeValue(QStringLiteral("bob"))),
        {QStringLiteral("mail")}));
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(waitEnded(results));
    EXPECT_EQ(results->state(), LdapSearchResults::Done);
    ASSERT_EQ(results->entries().size(), 1);
    EXPECT_EQ(values(results->entries().at(0), QStringLiteral("mail")), QStringList({QStringLiteral("bob@example.com")}));

    // The server closing a TLS connection is a disconnection too, not an error.
    client->unbind();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->state() != LdapClient::Connected; }, kSlapdWaitMs));
    EXPECT_EQ(client->state(), LdapClient::Disconnected);
}

TEST_F(LdapClientSlapdTest, UnbindReturnsToConnectedAndTheServerClosingGivesDisconnected)
{
    LdapClient *client = newBoundClient();
    client->unbind();
    // unbind returns the client to Connected right away, without waiting for the server.
    EXPECT_EQ(client->state(), LdapClient::Connected);
    // slapd then closes the connection, which moves the client to Disconnected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->state() != LdapClient::Connected; }, kSlapdWaitMs));
    EXPECT_EQ(client->state(), LdapClient::Disconnected);

    // A disconnected client may connect again.
    client->connect(QStringLiteral("127.0.0.1"), s_server->port(), false);
    // Unlike the final Error state, Disconnected allows a new connect.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->state() == LdapClient::Connected; }, kSlapdWaitMs));
}

TEST_F(LdapClientSlapdTest, WriteOperationsReportTheServersResult)
{
    LdapClient *client = newBoundClient();
    const QString dn = slapdPeopleDn("dave");
    const QList<LdapAttribute> attributes{
        LdapAttribute(QStringLiteral("objectClass"), QList<QByteArray>{"inetOrgPerson"}),
        LdapAttribute(QStringLiteral("uid"), QList<QByteArray>{"dave"}),
        LdapAttribute(QStringLiteral("cn"), QList<QByteArray>{"Dave"}),
        LdapAttribute(QStringLiteral("sn"), QList<QByteArray>{"D"}),
    };
    {
        LogCapture log;
        // An attribute with no values makes the client refuse the add itself: no result object and
        // a critical log naming the attribute.
        QList<LdapAttribute> withEmpty = attributes;
        withEmpty.append(LdapAttribute(QStringLiteral("mail"), QList<QByteArray>{}));
        EXPECT_EQ(client->add(dn, withEmpty), nullptr);
        EXPECT_TRUE(log.contains(QtCriticalMsg,
                                 QStringLiteral("Can't do LDAP Add operation with empty LdapAttribute values, "
                                                "LdapAttribute name: mail")));
        // A Delete modification with no values is refused the same way, before anything is sent.
        EXPECT_EQ(client->modify(dn, {LdapModifyOption(LdapModifyOption::Delete,
                                                       LdapAttribute(QStringLiteral("mail"), QList<QByteArray>{}))}),
                  nullptr);
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Can't do LDAP MODIFY operation")));
    }
    // Checks that an operation was sent, ended Done and carries the expected code. Done also
    // covers codes such as EntryAlreadyExists or CompareFalse, so only the code tells them apart.
    // An ASSERT inside the lambda returns only from the lambda, and the test goes on.
    const auto expectResult = [&](LdapOperationResult *result, LdapResultCode code) {
        ASSERT_NE(result, nullptr);
        ASSERT_TRUE(waitEnded(result));
        EXPECT_EQ(result->state(), LdapOperationResult::Done);
        EXPECT_EQ(result->result().code(), code) << result->result().toString().toStdString();
    };
    // Each step depends on the one before: the entry is added, added again, compared, changed,
    // compared again, then renamed and moved under ou=empty.
    expectResult(client->add(dn, attributes), LdapResultCode::Success);
    expectResult(client->add(dn, attributes), LdapResultCode::EntryAlreadyExists);
    expectResult(client->compare(dn, QStringLiteral("cn"), LdapAttributeValue(QStringLiteral("Dave"))),
                 LdapResultCode::CompareTrue);
    expectResult(client->modify(dn, {LdapModifyOption(LdapModifyOption::Replace,
                                                      LdapAttribute(QStringLiteral("cn"), QList<QByteArray>{"David"}))}),
                 LdapResultCode::Success);
    expectResult(client->compare(dn, QStringLiteral("cn"), LdapAttributeValue(QStringLiteral("Dave"))),
                 LdapResultCode::CompareFalse);
    expectResult(client->modifyDN(dn, QStringLiteral("uid=david"), true, QStringLiteral("ou=empty,dc=example,dc=com")),
                 LdapResultCode::Success);
    // After the move the old DN no longer exists, so only the new DN under ou=empty can be
    // deleted.
    expectResult(client->deleteEntry(dn), LdapResultCode::NoSuchObject);
    expectResult(client->deleteEntry(QStringLiteral("uid=david,ou=empty,dc=example,dc=com")), LdapResultCode::Success);
}

// slapd stopped in the middle of a search: the entries so far are kept, the
// search fails. The answer is made far larger than the socket buffers, and
// slapd is frozen as soon as the first entry is in, so it cannot have sent
// everything before it dies.
TEST(LdapClientSlapdStopTest, StoppedMidSearchFailsWithTheEntriesSoFar)
{
    // 1 MiB each: far more than the socket buffers hold.
    constexpr int kStopTestEntries = 40;
    // A server of its own, because this test pauses and kills it.
    SlapdServer server;
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    const QByteArray base = SlapdServer::BaseDn;
    QByteArray ldif = "dn: " + base + "\nobjectClass: dcObject\nobjectClass: organization\no: Example\ndc: example\n\n";
    // Encoded once and reused as the "::" value of every entry.
    const QByteArray audio = QByteArray(1 << 20, 'a').toBase64();
    for (int i = 0; i < kStopTestEntries; ++i) {
        ldif += "dn: uid=big" + QByteArray::number(i) + "," + base + "\nobjectClass: inetOrgPerson\nuid: big"
                + QByteArray::number(i) + "\ncn: Big\nsn: B\naudio:: " + audio + "\n\n";
    }
    // Loads the base and all the big entries before the client connects.
    ASSERT_TRUE(server.load(ldif, &error)) << error.toStdString();

    QObject owner;
    LdapClient *client = LdapClient::create(&owner);
    client->connect(QStringLiteral("127.0.0.1"), server.port(), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->state() == LdapClient::Connected; }, kSlapdWaitMs));
    client->bind(QString::fromLatin1(SlapdServer::RootDn), QString::fromLatin1(SlapdServer::RootPassword));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->state() == LdapClient::Bound; }, kSlapdWaitMs));

    // Pauses slapd from inside the handler of the first entry, while most of the answer is still
    // unsent.
    QObject::connect(static_cast<ldap_impl::LDAPClientImpl *>(client), &ldap_impl::LDAPClientImpl::newLDAPMessage,
                     &owner, [&](const ldap_impl::LDAPMessage &message) {
                         if (message.type() == ldap_impl::LDAPMessage::SearchResultEntry)
                             server.pause();
                     });
    // Searches from the base for everything with a uid, which is all kStopTestEntries big entries.
    LdapSearchResults *results = client->search(LdapSearchParameters(
        QString::fromLatin1(base), LdapSearchParameters::WholeSubtree, LdapSearchParameters::NeverDerefAliases, 0, 0,
        false, std::make_shared<LdapSearchPresentFilter>(QStringLiteral("uid")), {}));
    ASSERT_NE(results, nullptr);
    // The first entry has been handled, so the server is paused by now.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results->entries().isEmpty(); }, kSlapdWaitMs));
    // Take in what was already on its way.
    QTest::qWait(500);
    // Still in progress while slapd is paused, since no done has arrived.
    ASSERT_EQ(results->state(), LdapSearchResults::InProgress);
    const qsizetype entriesBefore = results->entries().size();
    // Fewer than all entries arrived, which proves the pause came before slapd had sent
    // everything.
    ASSERT_LT(entriesBefore, kStopTestEntries);

    // Killing the paused process closes its socket with part of the answer still unsent.
    server.kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return results->state() != LdapSearchResults::InProgress; }, kSlapdWaitMs));
    EXPECT_EQ(results->state(), LdapSearchResults::Failed);
    // Entries that were already buffered may still arrive after the kill, so the count can grow
    // but never reaches all.
    EXPECT_GE(results->entries().size(), entriesBefore);
    EXPECT_LT(results->entries().size(), kStopTestEntries);
    // No done ever came, so result() is null instead of holding a server code.
    EXPECT_TRUE(results->result().isNull());
    // Either end state is accepted; the test checks the search, not how the connection ended.
    EXPECT_TRUE(client->state() == LdapClient::Disconnected || client->state() == LdapClient::Error) << client->state();
}

} // namespace
