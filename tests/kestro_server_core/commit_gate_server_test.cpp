/*
 * Drives a TLS client against the test server, whose networkMessage handler serve runs each
 * request as one pass. A pass can write a new server id, then sends m_repliesPerPass ping replies
 * and records the commit gate's held count and whether writes are still uncommitted. The tests
 * read the replies back from the socket and compare them and those records. They show that a
 * writing pass's replies wait for its COMMIT, that a read-only pass answers at once, and that a
 * failed COMMIT drops the held replies and closes the connection. Tests set m_writes and
 * m_checkTakenBeforeNextEvent before sending to change what the next pass does.
 */
#include "server_test_support.h"

#include "client_server_protocol/session/ping_request.h"
#include "log_capture.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"
#include "tcp_connection/commit_gate.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QPointer>
#include <QtCore/QThread>

#include <sqlite3.h>

namespace commit_gate_server_test {

using client_server_protocol::PingRequest;

// Each request is served in one pass: the server id is stored (a write), then
// one or more replies are handed to the connection. A trigger can make the
// write break a deferred foreign key, so that the pass's COMMIT fails.
class CommitGateServerTest : public server_test::ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // Every network message from any client runs one pass of serve; the message itself is not
        // looked at.
        QObject::connect(m_server.get(), &KestroServer::networkMessage,
                         [this](const client_server_protocol::NetworkMessage &, TcpConnection *connection) {
                             serve(connection);
                         });
    }

    void serve(TcpConnection *connection)
    {
        // Passes are numbered from 1 across the whole test, not per connection, so the request on
        // the second socket in the failure test is pass 2 and its replies are 20 and 21.
        const int pass = ++m_passes;
        if (m_writes) {
            // A value that differs per pass (pass 1 gives 16 'b' bytes), so the stored id shows
            // which pass's write survived.
            m_lastServerId = QByteArray(16, char('a' + pass));
            m_engine->serverPropertyEngine()->setServerId(m_lastServerId);
        }
        for (int i = 0; i < m_repliesPerPass; ++i)
            connection->sendToClient(PingRequest(pass * 10 + i, 0, 0));
        // Sampled right after the replies are handed over: a writing pass is expected to hold 2
        // here, a read-only pass 0.
        m_heldAfterServing.append(m_server->commitGate()->heldCount());
        m_uncommittedAfterServing.append(m_engine->hasUncommittedWrites());
        if (m_checkTakenBeforeNextEvent) {
            // Queued behind the pass's commit, as a request that arrives
            // during the COMMIT is: the commit's replies must reach the
            // worker without waiting for it. No events run while it waits.
            const QPointer<TcpConnection> guarded(connection);
            QMetaObject::invokeMethod(
                m_server.get(),
                [this, guarded] {
                    // The wait blocks this queued event and so the server's event loop; it ends
                    // early only if something other than this loop empties the connection's
                    // outbound queue, otherwise after 30 s.
                    QDeadlineTimer deadline(30000);
                    while (guarded && guarded->waitingOutboundMessageCount() > 0 && !deadline.hasExpired())
                        QThread::msleep(5);
                    // True only when the connection still exists and nothing is left waiting; a
                    // deleted connection counts as false.
                    m_takenBeforeNextEvent.append(guarded && guarded->waitingOutboundMessageCount() == 0);
                },
                Qt::QueuedConnection);
        }
    }

    // Runs SQL on a second connection to the database file once the server's
    // writes are committed; a lock held by the server fails it instead of
    // blocking the thread the server runs in.
    void execOnSecondConnection(const QByteArray &sql)
    {
        // On a time-out the ASSERT returns from this method, so the SQL below is never run while
        // the server still has uncommitted writes.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_engine->hasUncommittedWrites(); }, 30000));
        SQLiteDatabase database(m_engine->databaseFilePathName());
        ASSERT_TRUE(database.isOpen());
        // Two seconds of retrying on a locked database, after which exec returns an error and the
        // assertion below fails.
        sqlite3_busy_timeout(database.handle(), 2000);
        ASSERT_FALSE(database.exec(sql).isError()) << sql.constData();
    }

    static QByteArray frameOf(const client_server_protocol::NetworkMessage &message)
    {
        // Wraps the serialized message in the frame format the server reads from the socket.
        return DataFrame(message.toByteArray(false)).toByteArray();
    }

    // The request ids of the replies received within the time-out, up to count.
    static QList<qint32> readReplies(QTcpSocket *client, int count, int timeoutMs = 30000)
    {
        QList<qint32> requestIds;
        QByteArray buffer;
        (void)QTest::qWaitFor(
            [&] {
                // Bytes are appended across polls, so a frame split between reads is completed on
                // a later poll.
                buffer.append(client->readAll());
                for (DataFrame frame = DataFrame::readFrom(&buffer); !frame.isNull();
                     frame = DataFrame::readFrom(&buffer)) {
                    std::unique_ptr<client_server_protocol::NetworkMessage> message(
                        client_server_protocol::NetworkMessage::createFromByteArray(frame.data()));
                    const auto *ping = dynamic_cast<const PingRequest *>(message.get());
                    // A reply that is not a ping is kept as -1, so an unexpected message shows up
                    // in the compared list.
                    requestIds.append(ping ? ping->requestId() : -1);
                }
                // The qWaitFor result is ignored: on a time-out the caller gets the shorter list,
                // which its comparison then catches, or which is the expected result when it waits
                // for nothing.
                return requestIds.size() >= count;
            },
            timeoutMs);
        return requestIds;
    }

    bool m_writes = true;
    bool m_checkTakenBeforeNextEvent = false;
    QList<bool> m_takenBeforeNextEvent;
    int m_repliesPerPass = 2;
    int m_passes = 0;
    QByteArray m_lastServerId;
    QList<int> m_heldAfterServing;
    QList<bool> m_uncommittedAfterServing;
};

TEST_F(CommitGateServerTest, RepliesOfAPassThatWroteLeaveAfterItsCommitInOrder)
{
    QSslSocket *client = connectTlsClient();
    client->write(frameOf(PingRequest(1, 0, 0)));
    EXPECT_EQ(readReplies(client, 2), (QList<qint32>{10, 11}));
    EXPECT_EQ(m_heldAfterServing, QList<int>{2}) << "both replies waited for the COMMIT";
    EXPECT_EQ(m_uncommittedAfterServing, QList<bool>{true});
    EXPECT_EQ(m_engine->serverPropertyEngine()->serverId(), m_lastServerId);

    // A pass that only reads answers at once.
    m_writes = false;
    client->write(frameOf(PingRequest(2, 0, 0)));
    EXPECT_EQ(readReplies(client, 2), (QList<qint32>{20, 21}));
    EXPECT_EQ(m_heldAfterServing, (QList<int>{2, 0}));
}

TEST_F(CommitGateServerTest, RepliesReleasedByACommitReachTheWorkerBeforeTheNextQueuedEvent)
{
    m_checkTakenBeforeNextEvent = true;
    QSslSocket *client = connectTlsClient();
    client->write(frameOf(PingRequest(1, 0, 0)));
    EXPECT_EQ(readReplies(client, 2), (QList<qint32>{10, 11}));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_takenBeforeNextEvent.isEmpty(); }, 30000));
    EXPECT_EQ(m_takenBeforeNextEvent, QList<bool>{true});
}

TEST_F(CommitGateServerTest, FailedCommitSendsNoReplyClosesTheConnectionAndTheNextPassWorks)
{
    QSslSocket *client = connectTlsClient();
    const QByteArray storedBefore = m_engine->serverPropertyEngine()->serverId();
    // The trigger adds a child row pointing at a parent that does not exist; because the foreign
    // key is deferred it is only checked at COMMIT, so the write itself goes through and the
    // pass's commit fails.
    execOnSecondConnection("CREATE TABLE GATE_PARENT (ID INTEGER PRIMARY KEY);"
                           "CREATE TABLE GATE_CHILD (ID INTEGER PRIMARY KEY, PARENT_ID INTEGER NOT NULL "
                           "REFERENCES GATE_PARENT (ID) DEFERRABLE INITIALLY DEFERRED);"
                           "CREATE TRIGGER GATE_BREAKER AFTER INSERT ON SERVER_PROPERTY "
                           "BEGIN INSERT INTO GATE_CHILD (PARENT_ID) VALUES (999); END");
    {
        LogCapture log;
        client->write(frameOf(PingRequest(1, 0, 0)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return client->state() == QAbstractSocket::UnconnectedState; }, 30000));
        // Only 200 ms: the socket is already closed, so this only drains bytes that arrived before
        // the close.
        EXPECT_TRUE(readReplies(client, 1, 200).isEmpty()) << "no reply of the lost pass left the server";
        EXPECT_TRUE(log.contains(QtCriticalMsg, "constraint failed"));
        EXPECT_TRUE(log.contains(QtWarningMsg, "Closing the connection: its outgoing messages reported lost writes"));
    }
    EXPECT_EQ(m_heldAfterServing, QList<int>{2});
    EXPECT_EQ(m_server->commitGate()->heldCount(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_server->tcpConnectionPool()->connectionCount() == 0; }, 30000));
    // The failed COMMIT rolled back the write, so the id is still the one stored before the
    // trigger existed.
    EXPECT_EQ(m_engine->serverPropertyEngine()->serverId(), storedBefore);

    // With the trigger gone, the next pass writes and replies normally; it needs a new connection
    // because the old one was closed.
    execOnSecondConnection("DROP TRIGGER GATE_BREAKER");
    QSslSocket *again = connectTlsClient();
    again->write(frameOf(PingRequest(2, 0, 0)));
    EXPECT_EQ(readReplies(again, 2), (QList<qint32>{20, 21}));
    EXPECT_EQ(m_engine->serverPropertyEngine()->serverId(), m_lastServerId);
}

} // namespace commit_gate_server_test
