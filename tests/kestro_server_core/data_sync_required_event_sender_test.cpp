/*
 * Tests DataSyncRequiredEventSender against real client sessions. User ids passed to addUserIds
 * are collected, and after a quiet period with no call, or at the latest after a maximum delay,
 * one DataSyncRequiredEvent goes to each session of each named user. Timings are measured from the
 * test's own calls to the arrival of the event on the client socket. Users without a session are
 * dropped from the pending set, and destroying the sender drops whatever is pending.
 */
#include "client_server_protocol/synchronisation/data_sync_required_event.h"
#include "kestro_server_core/data_sync_required_event_sender.h"
#include "session_test_support.h"

#include <QtCore/QElapsedTimer>

namespace data_sync_required_event_sender_test {

using client_server_protocol::NetworkMessageType;
using session_test::Client;
using session_test::kAlice;
using session_test::kBob;
using session_test::kDave;

class DataSyncRequiredEventSenderTest : public session_test::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        m_sender = std::make_unique<DataSyncRequiredEventSender>(m_server.get(), nullptr);
    }

    void TearDown() override
    {
        // Destroyed before the fixture tears down the server it was built on.
        m_sender.reset();
        SessionFixture::TearDown();
    }

    // Data-sync events the client has received so far, read straight from
    // the socket (no marker: the time of arrival matters here).
    int readDataSyncEvents(Client *client)
    {
        // Partial frames stay in client->buffer for the next call and whole frames are consumed,
        // so each event is counted once across calls.
        client->buffer.append(client->socket->readAll());
        int count = 0;
        for (DataFrame frame = DataFrame::readFrom(&client->buffer); !frame.isNull();
             frame = DataFrame::readFrom(&client->buffer)) {
            std::unique_ptr<client_server_protocol::NetworkMessage> message(
                client_server_protocol::NetworkMessage::createFromByteArray(frame.data()));
            // Other message types and frames that do not parse are consumed and not counted.
            if (message && message->type() == NetworkMessageType::DataSyncRequiredEvent) {
                ++count;
            }
        }
        return count;
    }

    std::unique_ptr<DataSyncRequiredEventSender> m_sender;
};

TEST_F(DataSyncRequiredEventSenderTest, BurstGivesOneEventPerSessionAfterTheQuietPeriod)
{
    Client *alice1 = connectClient(createSession(kAlice));
    Client *alice2 = connectClient(createSession(kAlice));
    Client *bob = connectClient(createSession(kBob));

    QElapsedTimer sinceLast;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            QTest::qWait(50);
        }
        m_sender->addUserIds({kAlice, kDave});
        // Restarted on each call, so the delay below is measured from the last call of the burst.
        sinceLast.start();
    }
    int alice1Count = 0;
    // Accumulated because every read consumes the frames it counts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (alice1Count += readDataSyncEvents(alice1)) > 0; }, 30000));
    // Three calls 50 ms apart leave no quiet gap, so the event can only follow the last call; 60
    // ms and 600 ms are the test's bounds on that wait.
    const qint64 delay = sinceLast.elapsed();
    EXPECT_GE(delay, 60) << "not before the quiet period";
    EXPECT_LE(delay, 600);

    // The flush sent everything at once: once alice2's copy is in and nothing
    // is pending, no later event can come, only a late duplicate of this one.
    int alice2Count = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (alice2Count += readDataSyncEvents(alice2)) > 0; }, 30000));
    EXPECT_EQ(m_sender->pendingCount(), 0);
    // A margin in which a duplicate would show up if one had been sent.
    QTest::qWait(100);
    alice1Count += readDataSyncEvents(alice1);
    alice2Count += readDataSyncEvents(alice2);
    EXPECT_EQ(alice1Count, 1);
    EXPECT_EQ(alice2Count, 1) << "each session once";
    EXPECT_EQ(readDataSyncEvents(bob), 0) << "not named";
}

TEST_F(DataSyncRequiredEventSenderTest, EmptyCallPostponesOnlyWhilePending)
{
    Client *alice = connectClient(createSession(kAlice));
    // An empty call with nothing pending neither adds a user nor starts a wait.
    m_sender->addUserIds({});
    EXPECT_EQ(m_sender->pendingCount(), 0);
    // Past the quiet period with a margin: an empty call alone sends nothing.
    QTest::qWait(300);
    EXPECT_EQ(readDataSyncEvents(alice), 0);

    m_sender->addUserIds({kAlice});
    // Part of the quiet period passes before the empty call, so an event arriving at least 60 ms
    // after that call shows the call restarted the wait.
    QTest::qWait(60);
    QElapsedTimer sinceEmptyCall;
    m_sender->addUserIds({});
    sinceEmptyCall.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return readDataSyncEvents(alice) == 1; }, 30000));
    EXPECT_GE(sinceEmptyCall.elapsed(), 60) << "the empty call restarted the quiet period";
}

TEST_F(DataSyncRequiredEventSenderTest, SteadyStreamStillFlushesWithinTheMaximumDelay)
{
    Client *alice = connectClient(createSession(kAlice));
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    int received = 0;
    qint64 firstArrival = -1;
    // Requests every 50 ms for 2.5 s: never 100 ms quiet.
    while (sinceFirst.elapsed() < 2500) {
        m_sender->addUserIds({kAlice});
        QTest::qWait(50);
        const int now = readDataSyncEvents(alice);
        if (now > 0 && firstArrival < 0) {
            firstArrival = sinceFirst.elapsed();
        }
        received += now;
    }
    ASSERT_GE(firstArrival, 0) << "the stream postponed the event forever";
    // With a call every 50 ms the quiet period never elapses, so the first event comes from the
    // maximum delay, expected between 900 and 1600 ms after the first call.
    EXPECT_GE(firstArrival, 900);
    EXPECT_LE(firstArrival, 1600);
    EXPECT_GE(received, 2) << "a new window starts after each flush";
}

TEST_F(DataSyncRequiredEventSenderTest, UserWithoutSessionIsForgottenAndDestructionDropsPending)
{
    Client *bob = connectClient(createSession(kBob));
    // dave has no session: the pending count reaching 0 shows he was dropped without any event
    // being sent.
    m_sender->addUserIds({kDave});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sender->pendingCount() == 0; }, 30000));
    m_sender->addUserIds({kBob});
    // Destroyed while bob is pending and before the quiet period ends; 300 ms later bob has still
    // received nothing.
    m_sender.reset();
    QTest::qWait(300);
    EXPECT_EQ(readDataSyncEvents(bob), 0);
}

} // namespace data_sync_required_event_sender_test
