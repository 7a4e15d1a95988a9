/*
 * Tests that CommitGate holds actions passed to it while its query reports uncommitted writes,
 * runs them in order once the writes are committed, and runs their drop action instead when the
 * writes are lost. A receiver destroyed meanwhile gets neither action. The parameterized test
 * replays step strings against one FakeTransaction and two receivers and compares the resulting
 * log. The lifetime test counts shared_ptr owners to show the captured lambdas are freed. The
 * connection tests give the gate to a pool, so replies wait for the commit and lost writes close
 * that connection alone.
 */
#include "transport_test_support.h"

#include "client_server_protocol/session/ping_request.h"
#include "log_capture.h"
#include "tcp_connection/commit_gate.h"

#include <memory>

namespace commit_gate_test {

using client_server_protocol::PingRequest;

// A storage stand-in: writes are uncommitted from write() until commit() or lose().
class FakeTransaction
{
public:
    // The returned callback captures this, so each test declares the transaction before the gate
    // and it outlives every gate that queries it.
    CommitGate::HasUncommittedWrites query()
    {
        return [this] { return m_isOpen; };
    }
    void write() { m_isOpen = true; }
    bool isOpen() const { return m_isOpen; }
    // The flag is cleared before the gate is told, so a query made during the notification already
    // reports no open writes.
    void commit(CommitGate *gate)
    {
        m_isOpen = false;
        gate->onTransactionCommitted();
    }
    void lose(CommitGate *gate)
    {
        m_isOpen = false;
        gate->onWritesLost();
    }

private:
    bool m_isOpen = false;
};

struct GateCase
{
    const char *name;
    // w: a write, a..z: a message to receiver 1 (upper case: receiver 2),
    // c: commit, l: writes lost, x: receiver 2 destroyed.
    const char *steps;
    QStringList expectedLog;
    // How many passed actions the gate still holds once every step has run.
    int expectedHeldAtEnd;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const GateCase &gateCase, std::ostream *out)
{
    *out << gateCase.name;
}

class CommitGateTest : public testing::TestWithParam<GateCase>
{
};

TEST_P(CommitGateTest, DeliversAfterCommitAndDropsOnLoss)
{
    FakeTransaction transaction;
    CommitGate gate(transaction.query(), nullptr);
    QObject receiver1;
    auto receiver2 = std::make_unique<QObject>();
    QStringList log;
    // For "waBbc", w opens writes; a, B and b are held; c logs "c" and only then commits, so
    // "deliver a", "deliver B", "deliver b" follow it in pass order.
    for (const char *step = GetParam().steps; *step; ++step) {
        const QChar c = QLatin1Char(*step);
        if (c == QLatin1Char('w')) {
            transaction.write();
        } else if (c == QLatin1Char('c')) {
            log.append(QStringLiteral("c"));
            transaction.commit(&gate);
        } else if (c == QLatin1Char('l')) {
            log.append(QStringLiteral("l"));
            transaction.lose(&gate);
        } else if (c == QLatin1Char('x')) {
            receiver2.reset();
        } else {
            QObject *receiver = c.isUpper() ? receiver2.get() : &receiver1;
            const QString name(c);
            gate.pass(
                receiver, [&log, name] { log.append(QStringLiteral("deliver ") + name); },
                [&log, name] { log.append(QStringLiteral("drop ") + name); });
        }
    }
    EXPECT_EQ(log, GetParam().expectedLog);
    EXPECT_EQ(gate.heldCount(), GetParam().expectedHeldAtEnd);
    // Expects the gate to count as open only when it holds nothing and the transaction has no open
    // writes.
    EXPECT_EQ(gate.isOpen(), GetParam().expectedHeldAtEnd == 0 && !transaction.isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommitGateTest,
    testing::Values(
        GateCase{"withoutWritesAtOnce", "aB", {"deliver a", "deliver B"}, 0},
        GateCase{"heldUntilCommitInOrder",
                 "waBbc",
                 {"c", "deliver a", "deliver B", "deliver b"},
                 0},
        GateCase{"readOnlyPassAfterCommitAtOnce", "wacb", {"c", "deliver a", "deliver b"}, 0},
        GateCase{"lossDropsAndNextPassWorks",
                 "waBlwbc",
                 {"l", "drop a", "drop B", "c", "deliver b"},
                 0},
        GateCase{"destroyedReceiverGetsNeither", "waBxc", {"c", "deliver a"}, 0},
        GateCase{"destroyedReceiverIsNotDropped", "waBxl", {"l", "drop a"}, 0},
        GateCase{"waitingWithoutCommit", "wab", {}, 2}),
    [](const testing::TestParamInfo<GateCase> &info) { return std::string(info.param.name); });

// What an action captured is freed whether it ran, was dropped with a
// destroyed receiver, or was still held when the gate went away.
TEST(CommitGateLifetimeTest, CapturesAreFreedOnEveryPath)
{
    FakeTransaction transaction;
    // Each pass copies token into two lambdas: after two passes the count is 1 + 4 = 5. The commit
    // runs one pass's action and discards the other's, which went to a destroyed receiver, so the
    // count returns to 1. A further held pass brings it to 3, and the gate's destruction frees
    // those copies too.
    auto token = std::make_shared<int>(0);
    {
        CommitGate gate(transaction.query(), nullptr);
        auto receiver = std::make_unique<QObject>();
        QObject keptReceiver;
        transaction.write();
        gate.pass(receiver.get(), [token] {}, [token] {});
        gate.pass(&keptReceiver, [token] {}, [token] {});
        EXPECT_EQ(token.use_count(), 5);
        receiver.reset();
        transaction.commit(&gate);
        EXPECT_EQ(token.use_count(), 1);
        transaction.write();
        gate.pass(&keptReceiver, [token] {}, [token] {});
        EXPECT_EQ(token.use_count(), 3);
    }
    EXPECT_EQ(token.use_count(), 1);
}

class CommitGateConnectionTest : public transport_test::PoolFixture
{
protected:
    void SetUp() override
    {
        PoolFixture::SetUp();
        m_gate = std::make_unique<CommitGate>(m_transaction.query(), nullptr);
        m_pool->setCommitGate(m_gate.get());
    }

    // The pool, which was given a raw pointer to the gate, is torn down while the gate still
    // exists.
    void TearDown() override
    {
        PoolFixture::TearDown();
        m_gate.reset();
    }

    TcpConnection *onlyConnection() const
    {
        const QList<TcpConnection *> all = m_pool->findChildren<TcpConnection *>();
        // Yields null unless the pool has exactly one connection, which the tests then assert on.
        return all.size() == 1 ? all.first() : nullptr;
    }

    FakeTransaction m_transaction;
    std::unique_ptr<CommitGate> m_gate;
};

TEST_F(CommitGateConnectionTest, RepliesLeaveAfterTheCommitInOrder)
{
    QTcpSocket *client = connectClient();
    TcpConnection *connection = onlyConnection();
    ASSERT_TRUE(connection);
    m_transaction.write();
    connection->sendToClient(PingRequest(1, 10, 0));
    connection->sendToClientWithDeletion(new PingRequest(2, 20, 0));
    // Both replies, whether sent by copy or handed over by pointer, are held, and nothing reaches
    // the client while they wait.
    EXPECT_EQ(m_gate->heldCount(), 2);
    EXPECT_TRUE(readFrames(client, 1, 300).isEmpty());

    m_transaction.commit(m_gate.get());
    // With no writes open this reply goes straight out, after the two released ones. Frame i must
    // therefore match PingRequest(i + 1, (i + 1) * 10, 0).
    connection->sendToClient(PingRequest(3, 30, 0));
    const QList<QByteArray> frames = readFrames(client, 3);
    ASSERT_EQ(frames.size(), 3);
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<client_server_protocol::NetworkMessage> message(
            client_server_protocol::NetworkMessage::createFromByteArray(frames[i]));
        ASSERT_TRUE(message);
        EXPECT_EQ(message->toString(), PingRequest(i + 1, (i + 1) * 10, 0).toString());
    }
}

TEST_F(CommitGateConnectionTest, LostWritesDropTheRepliesAndCloseTheConnection)
{
    QTcpSocket *client = connectClient();
    QTcpSocket *bystander = connectClient();
    QList<TcpConnection *> all = m_pool->findChildren<TcpConnection *>();
    ASSERT_EQ(all.size(), 2);
    TcpConnection *connection = all.first();
    m_transaction.write();
    connection->sendToClient(PingRequest(1, 10, 0));
    connection->sendToClientWithDeletion(new PingRequest(2, 20, 0));

    LogCapture log;
    // Losing the writes drops both held replies unsent and closes only the connection they
    // belonged to, leaving the bystander in the pool.
    m_transaction.lose(m_gate.get());
    EXPECT_TRUE(log.contains(QtWarningMsg, "Closing the connection: its outgoing messages reported lost writes"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return client->state() == QAbstractSocket::UnconnectedState; }, 30000));
    EXPECT_TRUE(client->readAll().isEmpty());
    EXPECT_EQ(m_pool->connectionCount(), 1);

    // The other connection was not involved and still gets the next pass's reply.
    ASSERT_EQ(bystander->state(), QAbstractSocket::ConnectedState);
    TcpConnection *other = onlyConnection();
    ASSERT_TRUE(other);
    // The bystander's reply is held and then sent by the commit, showing the gate keeps working
    // after a loss.
    m_transaction.write();
    other->sendToClient(PingRequest(3, 30, 0));
    m_transaction.commit(m_gate.get());
    EXPECT_EQ(readFrames(bystander, 1).size(), 1);
}

} // namespace commit_gate_test
