// A window's messages are read off the main thread: while the read waits,
// the client's other requests are answered, a change made meanwhile is in
// the answer, and a stop while reads wait leaves nothing behind.

#include "room_message_test_support.h"

#include "held_thread_pool.h"

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/session/ping_request.h"
#include "client_server_protocol/session/ping_response.h"
#include "client_server_protocol/text_message/latest_text_messages_in_room_request.h"
#include "client_server_protocol/text_message/latest_text_messages_in_room_response.h"
#include "client_server_protocol/text_message/text_messages_in_room_request.h"
#include "client_server_protocol/text_message/text_messages_in_room_response.h"
#include "network_message_processor/impl/frame_fitting_task.h"
#include "network_message_processor/impl/pooled_answer_line.h"
#include "network_message_processor/impl/unanswered_window_requests.h"
#include "network_message_processor/impl/window_read_pool.h"
#include "persistent_data_entities/text_message/text_message_set.h"

#include <QtCore/QList>

namespace window_read_test {

using namespace client_server_protocol;
using network_message_processor_impl::FrameFittingTask;
using network_message_processor_impl::PooledAnswerLine;
using network_message_processor_impl::UnansweredWindowRequests;
using network_message_processor_impl::WindowReadPool;
using processor_test::ProtocolClient;
using room_message_test::idsOf;

using WindowReadTest = room_message_test::RoomMessageFixture;

// Small windows as well as large ones: every window of a connection is read
// on the read pool. Held there, the window waits while the ping behind it
// is answered; Bob's post meanwhile is in the answer, read after it.
TEST_F(WindowReadTest, AWindowWaitingForItsReadHoldsNoOtherRequestAndCarriesTheChangesMadeMeanwhile)
{
    const qint64 roomId = createPublicRoom(QStringLiteral("room"), {kAlice, kBob});
    const qint64 first = postMessage(kBob, roomId, QStringLiteral("first"));
    ProtocolClient *alice = loggedIn(QStringLiteral("alice"));
    const qint32 latestId = nextRequestId();
    const qint32 pageId = nextRequestId();
    qint64 meanwhile = 0;
    {
        HeldThreadPool reads(WindowReadPool::instance());
        ASSERT_TRUE(reads.waitUntilHeld());
        alice->send(LatestTextMessagesInRoomRequest(latestId, roomId, 0, 10));
        alice->send(TextMessagesInRoomRequest(pageId, roomId, 0, 0, 10, TextMessagesInRoomRequest::Next));
        ASSERT_TRUE(alice->ask<Response>(PingRequest(nextRequestId(), 1, 0), NetworkMessageType::PingResponse));
        EXPECT_FALSE(alice->pendingTypes(200).contains(NetworkMessageType::LatestTextMessagesInRoomResponse));
        EXPECT_EQ(UnansweredWindowRequests::count(), 2);
        meanwhile = postMessage(kBob, roomId, QStringLiteral("meanwhile"));
    }
    const auto latest = alice->take<LatestTextMessagesInRoomResponse>(
        NetworkMessageType::LatestTextMessagesInRoomResponse, processor_test::kAnswerWaitMs);
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->requestId(), latestId);
    EXPECT_EQ(idsOf(latest->textMessages()), (QList<qint64>{first, meanwhile}));
    const auto page = alice->take<TextMessagesInRoomResponse>(NetworkMessageType::TextMessagesInRoomResponse,
                                                              processor_test::kAnswerWaitMs);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->requestId(), pageId);
    EXPECT_EQ(idsOf(page->textMessages()), (QList<qint64>{first, meanwhile}));
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return UnansweredWindowRequests::count() == 0 && PooledAnswerLine::connectionCount() == 0; },
        processor_test::kAnswerWaitMs));
}

// The reads not begun are taken back at the stop, with their handlers.
TEST_F(WindowReadTest, AServerStoppedWhileReadsWaitLeavesNothingBehind)
{
    const qint64 roomId = createPublicRoom(QStringLiteral("room"), {kAlice, kBob});
    postMessage(kBob, roomId, QString(100 * 1000, QLatin1Char('x')));
    ProtocolClient *alice = loggedIn(QStringLiteral("alice"));
    ProtocolClient *bob = loggedIn(QStringLiteral("bob"));
    HeldThreadPool reads(WindowReadPool::instance());
    ASSERT_TRUE(reads.waitUntilHeld());
    alice->send(LatestTextMessagesInRoomRequest(nextRequestId(), roomId, 0, 10));
    alice->send(LatestTextMessagesInRoomRequest(nextRequestId(), roomId, 0, 5));
    bob->send(TextMessagesInRoomRequest(nextRequestId(), roomId, 0, 0, 10, TextMessagesInRoomRequest::Next));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return FrameFittingTask::unfinishedCount() == 2 && UnansweredWindowRequests::count() == 3; },
        processor_test::kAnswerWaitMs));
    m_server.reset();
    EXPECT_EQ(FrameFittingTask::unfinishedCount(), 0);
    EXPECT_EQ(UnansweredWindowRequests::count(), 0);
    EXPECT_EQ(PooledAnswerLine::connectionCount(), 0);
}

} // namespace window_read_test
