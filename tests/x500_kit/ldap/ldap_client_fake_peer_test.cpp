/*
 * Drives the LDAP client against a local TCP server that the test controls octet by octet, so
 * answers can be late, missing, malformed or oversized on purpose. FakeLdapPeer listens on a free
 * localhost port and collects what the client writes. Before each test, the fixture creates a
 * client, shortens its response timeout and waits until it is connected. Tests then bind by
 * answering message id 1, search as id 2, and check the client's state, the result objects' states
 * and captured log lines. Every wait goes through QTest::qWaitFor, which spins the event loop so
 * socket signals are delivered.
 */
#include "x500_kit/ldap/impl/ldap_client_impl.h"
#include "x500_kit/ldap/impl/ldap_message.h"
#include "x500_kit/ldap/ldap_client.h"
#include "x500_kit/ldap/ldap_operation_result.h"
#include "x500_kit/ldap/ldap_search_present_filter.h"
#include "x500_kit/ldap/ldap_search_results.h"

#include "ldap_test_util.h"
#include "log_capture.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Upper bound for every event loop wait; qWaitFor returns as soon as its condition holds, so the
// full time passes only when a test fails.
constexpr int kFakePeerWaitMs = 30000;

// A directory server played by the test: it accepts one connection and
// sends whatever octets the test gives it.
class FakeLdapPeer
{
public:
    FakeLdapPeer()
    {
        // Port 0 lets the system pick a free port, which port() then reports for the client to
        // connect to.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // Keeps the latest accepted socket; the readyRead handler uses that socket as its
            // context, so the connection goes away with it.
            m_socket = m_server.nextPendingConnection();
            // Appends rather than replaces, so received() holds the whole stream written so far,
            // however many segments it came in.
            QObject::connect(m_socket, &QIODevice::readyRead, m_socket, [this] { m_received += m_socket->readAll(); });
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    const QByteArray &received() const { return m_received; }
    // True once at least size octets have arrived; the tests pass 1 only to learn that the client
    // has sent its request.
    bool waitReceived(qsizetype size)
    {
        return QTest::qWaitFor([&] { return m_received.size() >= size; }, kFakePeerWaitMs);
    }
    void send(const QByteArray &bytes)
    {
        // ASSERT_NE in a void helper returns from send only, not from the test, so a send before
        // any connection writes nothing.
        ASSERT_NE(m_socket, nullptr);
        m_socket->write(bytes);
        // Hands the written octets to the socket now instead of on a later event loop turn.
        m_socket->flush();
    }
    void close() { m_socket->disconnectFromHost(); }

private:
    QTcpServer m_server;
    QTcpSocket *m_socket = nullptr;
    QByteArray m_received;
};

class LdapClientFakePeerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // create returns the public interface; the cast reaches setResponseTimeoutMs and the
        // newLDAPMessage signal, which the tests rely on create providing.
        m_client = static_cast<ldap_impl::LDAPClientImpl *>(LdapClient::create(&m_owner));
        // A short response timeout, so requests the peer never answers fail within a fraction of a
        // second.
        m_client->setResponseTimeoutMs(300);
        // The last argument turns SSL off, since the peer speaks plain TCP.
        m_client->connect(QStringLiteral("127.0.0.1"), m_peer.port(), false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_client->state() == LdapClient::Connected; }, kFakePeerWaitMs));
    }

    void bindSuccessfully()
    {
        m_client->bind(QStringLiteral("cn=admin"), QStringLiteral("pw"));
        ASSERT_TRUE(m_peer.waitReceived(1));
        // The reply carries message id 1 because the bind is the first request on the connection;
        // result code 0 is what moves the client to Bound.
        m_peer.send(ldapResponseWire(1, ldap_impl::LDAPMessage::BindResponse, ldapResultContents(0)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_client->state() == LdapClient::Bound; }, kFakePeerWaitMs));
    }

    // Searches dc=x for every entry with a uid. After bindSuccessfully it is the second request,
    // so canned responses use id 2. A nonzero timeLimit also lengthens how long the client waits,
    // as a test below shows.
    LdapSearchResults *searchEveryone(qint32 timeLimit = 0)
    {
        return m_client->search(LdapSearchParameters(QStringLiteral("dc=x"), LdapSearchParameters::WholeSubtree,
                                                     LdapSearchParameters::DerefAlways, 0, timeLimit, false,
                                                     std::make_shared<LdapSearchPresentFilter>(QStringLiteral("uid")),
                                                     {}));
    }

    // Parent of the client, so the client is deleted with the fixture; m_client does not own it.
    QObject m_owner;
    FakeLdapPeer m_peer;
    ldap_impl::LDAPClientImpl *m_client = nullptr;
};

TEST_F(LdapClientFakePeerTest, AMessageAnnouncingMoreThan16MiBEndsInError)
{
    bindSuccessfully();
    LdapSearchResults *results = searchEveryone();
    LogCapture log;
    // Only a header and a few octets are sent, so the announced length alone must put the client
    // into Error.
    m_peer.send(ldapHex("30 84 01 00 00 01 02 01 02"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_client->state() == LdapClient::Error; }, kFakePeerWaitMs));
    EXPECT_EQ(results->state(), LdapSearchResults::Failed);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("LDAP message longer than")));

    // Error is final: what still arrives is not read, and connect does nothing.
    m_peer.send(ldapResponseWire(2, ldap_impl::LDAPMessage::SearchResultDone, ldapResultContents(0)));
    // A fixed wait, since nothing should change; it gives the event loop time to deliver the late
    // response if it were read.
    QTest::qWait(100);
    EXPECT_EQ(results->state(), LdapSearchResults::Failed);
    m_client->connect(QStringLiteral("127.0.0.1"), m_peer.port(), false);
    QTest::qWait(100);
    EXPECT_EQ(m_client->state(), LdapClient::Error);
}

TEST_F(LdapClientFakePeerTest, ABindWithoutAnswerEndsInError)
{
    LogCapture log;
    m_client->bind(QStringLiteral("cn=admin"), QStringLiteral("pw"));
    ASSERT_TRUE(m_peer.waitReceived(1));
    // The peer never answers, so after the response timeout the bind fails, and the state it
    // leaves Connected for must be Error rather than BindFailed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_client->state() != LdapClient::Connected; }, kFakePeerWaitMs));
    EXPECT_EQ(m_client->state(), LdapClient::Error);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("LDAP bind got no response")));
}

TEST_F(LdapClientFakePeerTest, RequestsWithoutAnswerFailAndTheClientStaysBound)
{
    bindSuccessfully();
    LdapSearchResults *results = searchEveryone();
    // Both requests stay unanswered, and each times out on its own.
    LdapOperationResult *deletion = m_client->deleteEntry(QStringLiteral("cn=x"));
    ASSERT_NE(results, nullptr);
    ASSERT_NE(deletion, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return results->state() != LdapSearchResults::InProgress
                                             && deletion->state() != LdapOperationResult::InProgress; },
                                kFakePeerWaitMs));
    EXPECT_EQ(results->state(), LdapSearchResults::Failed);
    EXPECT_EQ(deletion->state(), LdapOperationResult::Failed);
    // A request timeout fails only that request; unlike a bind timeout, it leaves the connection
    // Bound.
    EXPECT_EQ(m_client->state(), LdapClient::Bound);

    // A search waits its own time limit on top.
    LdapSearchResults *limited = searchEveryone(1);
    // 700 ms is past the 300 ms response timeout, yet the search with a time limit of 1 still
    // waits.
    QTest::qWait(700);
    EXPECT_EQ(limited->state(), LdapSearchResults::InProgress);
    ASSERT_TRUE(QTest::qWaitFor([&] { return limited->state() != LdapSearchResults::InProgress; }, kFakePeerWaitMs));
    EXPECT_EQ(limited->state(), LdapSearchResults::Failed);
}

TEST_F(LdapClientFakePeerTest, ADnWithAnEmptyPasswordIsNeverSent)
{
    int stateSignals = 0;
    QObject::connect(m_client, &LdapClient::stateChanged, &m_owner, [&] { ++stateSignals; });
    // Refused locally: the state becomes BindFailed before bind returns, with exactly one
    // stateChanged signal.
    m_client->bind(QStringLiteral("uid=alice,dc=x"), QString());
    EXPECT_EQ(m_client->state(), LdapClient::BindFailed);
    EXPECT_EQ(stateSignals, 1);
    // Gives any octets time to arrive before checking that the peer saw none.
    QTest::qWait(200);
    EXPECT_TRUE(m_peer.received().isEmpty());
}

TEST_F(LdapClientFakePeerTest, AnUndecodableResponseDoesNotHoldBackTheOnesBehindIt)
{
    bindSuccessfully();
    LdapSearchResults *results = searchEveryone();
    LogCapture log;
    // Between the entry and the done come two messages the client cannot handle. Each is logged
    // and skipped, and the done after them still completes the search.
    m_peer.send(ldapResponseWire(2, ldap_impl::LDAPMessage::SearchResultEntry,
                                 ldapEntryContents(QStringLiteral("uid=a,dc=x"), {{QStringLiteral("uid"), {"a"}}}))
                + ldapResponseWire(2, 19, Asn1ArgList()) // a reference: not handled
                + ldapHex("30 03 02 01 02")              // no operation at all
                + ldapResponseWire(2, ldap_impl::LDAPMessage::SearchResultDone, ldapResultContents(0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return results->state() != LdapSearchResults::InProgress; }, kFakePeerWaitMs));
    EXPECT_EQ(results->state(), LdapSearchResults::Done);
    // The skipped messages add no entry.
    ASSERT_EQ(results->entries().size(), 1);
    EXPECT_EQ(results->entries().at(0).objectName(), QStringLiteral("uid=a,dc=x"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unhandled LDAPMessage: ")));
}

TEST_F(LdapClientFakePeerTest, MessagesOfOneSegmentArriveInSuccessiveTurns)
{
    bindSuccessfully();
    LdapSearchResults *results = searchEveryone();
    // Each message posts a marker to the event loop; with one message per
    // turn every marker runs before the next message.
    QStringList order;
    // newLDAPMessage is emitted once for each decoded message.
    QObject::connect(m_client, &ldap_impl::LDAPClientImpl::newLDAPMessage, &m_owner,
                     [&](const ldap_impl::LDAPMessage &message) {
                         order.append(QString::number(message.type()));
                         // A zero-time timer runs on a later event loop turn, so its marker shows
                         // whether the next message was handled in the same turn.
                         QTimer::singleShot(0, &m_owner, [&] { order.append(QStringLiteral("turn")); });
                     });
    m_peer.send(ldapResponseWire(2, ldap_impl::LDAPMessage::SearchResultEntry,
                                 ldapEntryContents(QStringLiteral("uid=a,dc=x"), {}))
                + ldapResponseWire(2, ldap_impl::LDAPMessage::SearchResultEntry,
                                   ldapEntryContents(QStringLiteral("uid=b,dc=x"), {}))
                + ldapResponseWire(2, ldap_impl::LDAPMessage::SearchResultDone, ldapResultContents(0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() >= 6; }, kFakePeerWaitMs));
    // The numbers are message types as type() prints them: two entries, then the done. A marker
    // after each means one message per turn, even though all three came in one write.
    EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("4 turn 4 turn 5 turn"));
    EXPECT_EQ(results->state(), LdapSearchResults::Done);
    EXPECT_EQ(results->entries().size(), 2);
}

TEST_F(LdapClientFakePeerTest, AServerClosingMidSearchGivesDisconnectedAndAFailedSearch)
{
    bindSuccessfully();
    LdapSearchResults *results = searchEveryone();
    m_peer.send(ldapResponseWire(2, ldap_impl::LDAPMessage::SearchResultEntry,
                                 ldapEntryContents(QStringLiteral("uid=a,dc=x"), {})));
    // Waiting for the entry first makes sure it counts before the close, so the checks below show
    // what is kept.
    ASSERT_TRUE(QTest::qWaitFor([&] { return results->entries().size() == 1; }, kFakePeerWaitMs));
    // Closes the peer's side while the search is still waiting for its done.
    m_peer.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return results->state() != LdapSearchResults::InProgress; }, kFakePeerWaitMs));
    EXPECT_EQ(results->state(), LdapSearchResults::Failed);
    EXPECT_EQ(results->entries().size(), 1);
    // A server close gives Disconnected, not Error, even with a search pending.
    EXPECT_EQ(m_client->state(), LdapClient::Disconnected);
}

TEST(LdapClientPortTest, WellKnownPortsWithTheOtherTransportAreWarnedAbout)
{
    const struct
    {
        quint16 port;
        bool ssl;
        const char *warning;
    } cases[] = {
        {636, false, "You set LDAP port 636 AND NOT using SSL, double check that you DON'T NEED SSL for this port."},
        {389, true, "You set LDAP port 389 AND using SSL, double check that you NEED SSL for this port."},
    };
    // A fresh owner, client and log for each case, so one port's warning cannot satisfy the
    // other's check.
    for (const auto &c : cases) {
        QObject owner;
        LogCapture log;
        LdapClient *client = LdapClient::create(&owner);
        client->connect(QStringLiteral("127.0.0.1"), c.port, c.ssl);
        // Checked right after connect returns, so the warning must be logged synchronously by
        // connect.
        EXPECT_TRUE(log.contains(QtWarningMsg, QString::fromLatin1(c.warning))) << c.port;
        // Whatever is there, the client goes on as asked.
        EXPECT_TRUE(QTest::qWaitFor([&] { return client->state() != LdapClient::Disconnected; }, kFakePeerWaitMs));
    }
}

} // namespace
