#include "client_server_protocol/core/server_error_event.h"
#include "client_server_protocol/session/ping_response.h"
#include "client_server_protocol/synchronisation/data_sync_required_event.h"
#include "client_server_protocol/text_message/text_message_deleted_event.h"
#include "tcp_connection/impl/outbound_budget.h"
#include "tcp_connection/impl/outbound_limits.h"
#include "tcp_connection/impl/outbound_queue.h"
#include "tcp_connection/impl/outgoing_message.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace outbound_budget_test {

using client_server_protocol::DataSyncRequiredEvent;
using client_server_protocol::NetworkMessage;
using client_server_protocol::NetworkMessageType;
using client_server_protocol::PingResponse;
using client_server_protocol::ServerErrorEvent;
using client_server_protocol::TextMessageDeletedEvent;
using tcp_connection_impl::OutboundBudget;
using tcp_connection_impl::OutboundLimits;
using tcp_connection_impl::OutboundQueue;
using tcp_connection_impl::OutgoingMessage;
using tcp_connection_impl::SharedOutgoingMessage;

constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1024 * 1024;

std::vector<qint64> bytesOf(const std::vector<OutboundBudget::Candidate> &candidates)
{
    std::vector<qint64> bytes;
    for (const OutboundBudget::Candidate &candidate : candidates) {
        bytes.push_back(candidate.bytes);
    }
    return bytes;
}

// The connections that hold the most pay, largest first, until the total
// less what they give back is at most the target; those holding less than
// the minimum never pay, even when that leaves the total above the target.
TEST(OutboundBudgetTest, TheLargestPayUntilTheTargetIsReached)
{
    const struct
    {
        const char *name;
        std::vector<qint64> held;
        qint64 total;
        std::vector<qint64> paying;
    } cases[] = {
        {"one slow reader among fast ones", {10 * kKiB, 40 * kMiB, 20 * kKiB, 5 * kKiB}, 41 * kMiB, {40 * kMiB}},
        {"several, largest first", {6 * kMiB, 12 * kMiB, 1 * kMiB, 9 * kMiB}, 28 * kMiB, {12 * kMiB, 9 * kMiB}},
        {"under the target: none", {4 * kMiB, 3 * kMiB}, 7 * kMiB, {}},
        // Many small holders: none pays, whatever the total.
        {"all below the minimum", {200 * kKiB, 255 * kKiB, 100 * kKiB}, 30 * kMiB, {}},
        // The total counts what the choice cannot see (sockets of paying
        // connections): all that may pay do, and no more.
        {"not enough to reach the target", {2 * kMiB, 100 * kKiB, 3 * kMiB}, 40 * kMiB, {3 * kMiB, 2 * kMiB}},
        {"nothing held", {}, 20 * kMiB, {}},
    };
    const qint64 target = 12 * kMiB;
    const qint64 minBytes = 256 * kKiB;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<OutboundBudget::Candidate> candidates;
        for (size_t i = 0; i < c.held.size(); ++i) {
            candidates.push_back({c.held[i], int(i)});
        }
        const std::vector<OutboundBudget::Candidate> paying =
            OutboundBudget::chooseVictims(candidates, c.total, target, minBytes);
        EXPECT_EQ(bytesOf(paying), c.paying);
        for (const OutboundBudget::Candidate &victim : paying) {
            EXPECT_EQ(c.held.at(size_t(victim.index)), victim.bytes);
        }
    }
    // Ties: the first given first.
    const auto tied =
        OutboundBudget::chooseVictims({{8 * kMiB, 0}, {8 * kMiB, 1}, {8 * kMiB, 2}}, 24 * kMiB, target, minBytes);
    ASSERT_EQ(tied.size(), 2u);
    EXPECT_EQ(tied[0].index, 0);
    EXPECT_EQ(tied[1].index, 1);
}

// Connections whose clients are behind pay first; those that keep up (what
// they hold waits for the server) pay only while the total is still above
// the last resort, and then the largest of them first.
TEST(OutboundBudgetTest, ClientsThatKeepUpPayOnlyAsALastResort)
{
    const struct
    {
        const char *name;
        std::vector<qint64> held;
        std::vector<bool> behind;
        qint64 total;
        std::vector<qint64> paying;
    } cases[] = {
        {"readers of a busy room, none behind", {6 * kMiB, 6 * kMiB, 6 * kMiB}, {false, false, false}, 20 * kMiB, {}},
        {"the one behind pays, though it holds less",
         {6 * kMiB, 2 * kMiB, 6 * kMiB},
         {false, true, false},
         20 * kMiB,
         {2 * kMiB}},
        {"past the last resort, the largest that keep up pay too",
         {9 * kMiB, 2 * kMiB, 12 * kMiB, 8 * kMiB},
         {false, true, false, false},
         40 * kMiB,
         {2 * kMiB, 12 * kMiB, 9 * kMiB, 8 * kMiB}},
        {"those behind suffice", {9 * kMiB, 30 * kMiB}, {false, true}, 40 * kMiB, {30 * kMiB}},
    };
    const qint64 target = 12 * kMiB;
    const qint64 lastResort = 32 * kMiB;
    const qint64 minBytes = 256 * kKiB;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<OutboundBudget::Candidate> candidates;
        for (size_t i = 0; i < c.held.size(); ++i) {
            candidates.push_back({c.held[i], int(i), c.behind[i]});
        }
        EXPECT_EQ(bytesOf(OutboundBudget::chooseVictims(candidates, c.total, target, minBytes, lastResort)), c.paying);
    }
}

// The handler runs once when the total passes the bound, not on every write
// above it; again after the choice only once the total grew by another
// eighth of the bound, or fell below the bound and passed it again.
TEST(OutboundBudgetTest, TheChoiceIsAskedForOncePerCrossing)
{
    OutboundBudget budget(8 * kMiB);
    int calls = 0;
    budget.setOverBoundHandler([&] { ++calls; });
    EXPECT_EQ(budget.target(), 6 * kMiB);

    budget.add(8 * kMiB);
    EXPECT_EQ(calls, 0); // at the bound, not past it
    budget.add(1);
    EXPECT_EQ(calls, 1);
    for (int i = 0; i < 100; ++i) {
        budget.add(10 * kKiB);
    }
    EXPECT_EQ(calls, 1) << "a choice is pending";
    budget.endShed();
    budget.add(kMiB - 1); // below the last total plus an eighth
    EXPECT_EQ(calls, 1);
    budget.add(2 * kKiB); // ... and past it
    EXPECT_EQ(calls, 2);
    budget.endShed();

    // Below the bound and past it again.
    budget.add(-budget.total());
    EXPECT_EQ(budget.total(), 0);
    budget.add(8 * kMiB + 1);
    EXPECT_EQ(calls, 3);
    budget.endShed();
    // Falling is never a reason.
    budget.add(-kKiB);
    EXPECT_EQ(calls, 3);

    // A smaller bound holds from now on.
    budget.add(-budget.total());
    budget.setBound(kMiB);
    budget.add(kMiB + 1);
    EXPECT_EQ(calls, 4);
}

TEST(OutboundBudgetTest, TheBoundFollowsTheMachineBetweenFloorAndCeiling)
{
    namespace limits = tcp_connection_impl::outbound_limits;
    const qint64 kGiB = 1024 * kMiB;
    EXPECT_EQ(limits::totalUnsentBytesFor(0), limits::kMaxTotalUnsentBytes);
    EXPECT_EQ(limits::totalUnsentBytesFor(512 * kMiB), limits::kMinTotalUnsentBytes);
    EXPECT_EQ(limits::totalUnsentBytesFor(6 * kGiB), 24 * kMiB);
    EXPECT_EQ(limits::totalUnsentBytesFor(64 * kGiB), limits::kMaxTotalUnsentBytes);
    EXPECT_GE(limits::machineTotalUnsentBytes(), limits::kMinTotalUnsentBytes);
    EXPECT_LE(limits::machineTotalUnsentBytes(), limits::kMaxTotalUnsentBytes);
}

SharedOutgoingMessage outgoing(NetworkMessage *message)
{
    return std::make_shared<const OutgoingMessage>(std::shared_ptr<const NetworkMessage>(message));
}

// What a client may lose and recover by synchronising again: only what it
// did not ask for. Answers, ServerErrorEvents (they answer requests) and
// the notice itself always go.
TEST(OutboundQueueShedTest, OnlyEventsAreDroppable)
{
    EXPECT_TRUE(OutboundQueue::isDroppable(TextMessageDeletedEvent(7)));
    EXPECT_FALSE(OutboundQueue::isDroppable(PingResponse(1, 2, 3)));
    EXPECT_FALSE(OutboundQueue::isDroppable(ServerErrorEvent(QStringLiteral("refused"))));
    EXPECT_FALSE(OutboundQueue::isDroppable(DataSyncRequiredEvent(false)));
}

// A queue that pays drops its waiting events and keeps its answers in
// order; further events are dropped until the worker has handed the notice
// to the socket, answers are queued meanwhile. The budget follows every
// change and gets the queue's share back when it goes.
TEST(OutboundQueueShedTest, PayingDropsEventsAndKeepsAnswers)
{
    OutboundBudget budget(kMiB);
    OutboundLimits limits;
    const qint64 unmeasured = tcp_connection_impl::outbound_limits::kUnmeasuredMessageBytes;
    {
        OutboundQueue queue(limits, &budget);
        ASSERT_EQ(queue.push(outgoing(new TextMessageDeletedEvent(1))), OutboundQueue::PushResult::QueuedWakeWorker);
        ASSERT_EQ(queue.push(outgoing(new PingResponse(1, 0, 0))), OutboundQueue::PushResult::Queued);
        ASSERT_EQ(queue.push(outgoing(new TextMessageDeletedEvent(2))), OutboundQueue::PushResult::Queued);
        EXPECT_EQ(budget.total(), 3 * unmeasured);
        EXPECT_EQ(queue.shedWeight().bytes, 2 * unmeasured);

        // The worker took some and keeps framed events for the peer.
        ASSERT_EQ(queue.takeAll().size(), 3u);
        queue.reportFramed({}, 300 * kKiB, 300 * kKiB, 200 * kKiB);
        ASSERT_EQ(queue.push(outgoing(new TextMessageDeletedEvent(3))), OutboundQueue::PushResult::QueuedWakeWorker);
        ASSERT_EQ(queue.push(outgoing(new ServerErrorEvent(QStringLiteral("no")))), OutboundQueue::PushResult::Queued);
        EXPECT_EQ(budget.total(), 300 * kKiB + 2 * unmeasured);
        EXPECT_EQ(queue.shedWeight().bytes, 200 * kKiB + unmeasured);
        EXPECT_FALSE(queue.shedWeight().isResyncing);

        ASSERT_TRUE(queue.shedEvents());
        EXPECT_FALSE(queue.shedEvents()) << "once until the notice is out";
        EXPECT_TRUE(queue.isResyncing());
        // The worker's bytes count nothing until it reports what is left.
        EXPECT_EQ(budget.total(), unmeasured);
        queue.reportUnsent(300 * kKiB, 300 * kKiB, 200 * kKiB); // stale: before the worker's shed
        EXPECT_EQ(budget.total(), unmeasured);

        EXPECT_EQ(queue.push(outgoing(new TextMessageDeletedEvent(4))), OutboundQueue::PushResult::Dropped);
        EXPECT_EQ(queue.push(outgoing(new PingResponse(2, 0, 0))), OutboundQueue::PushResult::Queued);
        const std::vector<SharedOutgoingMessage> kept = queue.takeAll();
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_EQ(kept[0]->networkMessage().type(), NetworkMessageType::ServerErrorEvent);
        EXPECT_EQ(kept[1]->networkMessage().type(), NetworkMessageType::PingResponse);

        queue.reportShed(40 * kKiB, 40 * kKiB, 0);
        EXPECT_EQ(budget.total(), 40 * kKiB);
        // Resynchronising: it holds answers and the notice, nothing to give back.
        EXPECT_EQ(queue.shedWeight().bytes, 0);
        EXPECT_TRUE(queue.shedWeight().isResyncing);

        queue.endResync();
        EXPECT_FALSE(queue.isResyncing());
        EXPECT_EQ(queue.push(outgoing(new TextMessageDeletedEvent(5))), OutboundQueue::PushResult::QueuedWakeWorker);
        EXPECT_EQ(budget.total(), 40 * kKiB + unmeasured);
    }
    EXPECT_EQ(budget.total(), 0);

    // A message shared by many connections counts once in the budget, each
    // connection's part of it; what the worker keeps counts as it reports,
    // shared large frames at their part, while its own limits count all.
    {
        OutboundQueue queue(limits, &budget);
        const SharedOutgoingMessage shared = outgoing(new TextMessageDeletedEvent(1));
        shared->setRecipientCount(4);
        ASSERT_NE(queue.push(shared), OutboundQueue::PushResult::OverLimit);
        EXPECT_EQ(queue.byteCount(), unmeasured);
        EXPECT_EQ(budget.total(), unmeasured / 4);
        EXPECT_EQ(queue.shedWeight().bytes, unmeasured / 4);
        queue.takeAll();
        queue.reportFramed({}, 4 * kMiB, kMiB, 512 * kKiB);
        EXPECT_EQ(queue.byteCount(), 4 * kMiB);
        EXPECT_EQ(budget.total(), kMiB);
        EXPECT_EQ(queue.shedWeight().bytes, 512 * kKiB);
    }
    EXPECT_EQ(budget.total(), 0);

    // A closed queue does not pay again, and counts nothing once gone.
    {
        OutboundQueue queue(limits, &budget);
        ASSERT_NE(queue.push(outgoing(new TextMessageDeletedEvent(1))), OutboundQueue::PushResult::Closed);
        queue.close();
        EXPECT_FALSE(queue.shedEvents());
        EXPECT_EQ(queue.shedWeight().bytes, 0);
    }
    EXPECT_EQ(budget.total(), 0);
}

} // namespace outbound_budget_test
