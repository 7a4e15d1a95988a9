// A client that sends its requests without waiting for answers gets every
// one of them answered, however its large windows, pings and other requests
// mix, while another member keeps posting into the room.

#include "room_message_test_support.h"

#include "held_thread_pool.h"

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/session/ping_request.h"
#include "client_server_protocol/text_message/create_text_message_request.h"
#include "client_server_protocol/text_message/latest_text_messages_in_room_request.h"
#include "client_server_protocol/text_message/text_messages_in_room_request.h"
#include "client_server_protocol/user/users_by_user_ids_request.h"
#include "network_message_processor/impl/frame_fitting_task.h"
#include "network_message_processor/impl/pooled_answer_line.h"
#include "network_message_processor/pooled_answer_budget.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtCore/QtGlobal>

#include <limits>

namespace pipelined_window_test {

using namespace client_server_protocol;
using network_message_processor_impl::FrameFittingTask;
using network_message_processor_impl::PooledAnswerLine;
using processor_test::ProtocolClient;

class PipelinedWindowTest : public room_message_test::RoomMessageFixture
{
};

// Windows of 25 texts of 20 KB (500 KB: each goes to the pool), asked in
// batches with pings and a user list between them while Bob posts texts of
// the same size: every window is read again after a post, for as long as the
// posts go on.
TEST_F(PipelinedWindowTest, EveryPipelinedRequestIsAnsweredWhileTheRoomChanges)
{
    constexpr int kBatches = 14;
    constexpr qsizetype kTextLength = 20 * 1000;
    // Every window is read and fitted a few times while the posts go on: on
    // a busy machine that takes a while.
    constexpr int kWhilePostingWaitMs = 2 * processor_test::kAnswerWaitMs;
    for (const bool compressed : {true, false}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        const qint64 roomId =
            createPublicRoom(compressed ? QStringLiteral("compressed") : QStringLiteral("plain"), {kAlice, kBob});
        for (int i = 0; i < 40; ++i) {
            postMessage(kBob, roomId, QString(kTextLength, QLatin1Char('a' + i % 26)));
        }
        ProtocolClient *alice = handshakenAndLoggedIn(QStringLiteral("alice"), compressed);
        ProtocolClient *bob = handshakenAndLoggedIn(QStringLiteral("bob"), false);

        // Bob posts a text whenever his last one is answered.
        bool isBobPosting = true;
        bool isBobAnswered = true;
        int posts = 0;
        QTimer poster;
        QObject::connect(&poster, &QTimer::timeout, [&] {
            for (const auto &message : bob->takeAll()) {
                if (message->type() == NetworkMessageType::CreateTextMessageResponse) {
                    isBobAnswered = true;
                }
            }
            if (isBobPosting && isBobAnswered) {
                isBobAnswered = false;
                ++posts;
                bob->send(CreateTextMessageRequest(
                    nextRequestId(), roomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
                    QString(kTextLength, QLatin1Char('A' + posts % 26)), TextMessageProperties().toByteArray()));
            }
        });
        poster.start(5);

        QSet<qint32> unanswered;
        const auto takeAnswers = [&] {
            for (const auto &message : alice->takeAll()) {
                if (message->isResponse()) {
                    unanswered.remove(static_cast<const Response &>(*message).requestId());
                }
            }
        };
        const auto ask = [&](const Request &request) {
            unanswered.insert(request.requestId());
            alice->send(request);
        };
        for (int batch = 0; batch < kBatches; ++batch) {
            ask(LatestTextMessagesInRoomRequest(nextRequestId(), roomId, 0, 25));
            ask(PingRequest(nextRequestId(), 1, 0));
            ask(UsersByUserIdsRequest(nextRequestId(), FlatSet<qint64>{kAlice, kBob}));
            ask(TextMessagesInRoomRequest(nextRequestId(), roomId, 0, std::numeric_limits<qint64>::max(), 25,
                                          TextMessagesInRoomRequest::Previous));
            ask(PingRequest(nextRequestId(), 1, 0));
            QElapsedTimer batchTime;
            batchTime.start();
            while (batchTime.elapsed() < 150) {
                QTest::qWait(10);
                takeAnswers();
            }
        }
        // Answered while the posts go on, not only once they stop.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                takeAnswers();
                return unanswered.isEmpty();
            },
            kWhilePostingWaitMs))
            << unanswered.size() << " of " << 5 * kBatches << " requests unanswered (" << posts << " posts)";
        isBobPosting = false;
        ask(PingRequest(nextRequestId(), 1, 0));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                takeAnswers();
                return unanswered.isEmpty();
            },
            processor_test::kAnswerWaitMs))
            << "a ping after the posts";
        poster.stop();
        EXPECT_GT(posts, 0);
    }
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return PooledAnswerBudget::takenBytes() == 0 && PooledAnswerLine::connectionCount() == 0; },
        processor_test::kAnswerWaitMs));
}

// A window whose room changed while it was fitted is fitted again and keeps
// its turn; the windows asked after it are answered after it, in the order
// they were asked, not passed over by the one fitted again.
TEST_F(PipelinedWindowTest, AWindowFittedAgainKeepsItsTurnAndTheOthersKeepTheirs)
{
    const qint64 roomId = createPublicRoom(QStringLiteral("room"), {kAlice, kBob});
    for (int i = 0; i < 40; ++i) {
        postMessage(kBob, roomId, QString(20 * 1000, QLatin1Char('a' + i % 26)));
    }
    ProtocolClient *alice = handshakenAndLoggedIn(QStringLiteral("alice"), false);
    QList<qint32> windows;
    {
        HeldThreadPool pool;
        ASSERT_TRUE(pool.waitUntilHeld());
        for (int i = 0; i < 3; ++i) {
            windows.append(nextRequestId());
            alice->send(LatestTextMessagesInRoomRequest(windows.last(), roomId, 0, 25 - i));
        }
        ASSERT_TRUE(alice->ask<Response>(PingRequest(nextRequestId(), 1, 0), NetworkMessageType::PingResponse));
        ASSERT_TRUE(
            QTest::qWaitFor([] { return FrameFittingTask::unfinishedCount() == 1; }, processor_test::kAnswerWaitMs));
        postMessage(kBob, roomId, QStringLiteral("new"));
    }
    QList<qint32> answered;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto &message : alice->takeAll()) {
                if (message->type() == NetworkMessageType::LatestTextMessagesInRoomResponse) {
                    answered.append(static_cast<const Response &>(*message).requestId());
                }
            }
            return answered.size() == windows.size();
        },
        processor_test::kAnswerWaitMs));
    EXPECT_EQ(answered, windows);
    EXPECT_TRUE(
        QTest::qWaitFor([] { return PooledAnswerLine::connectionCount() == 0; }, processor_test::kAnswerWaitMs));
}

} // namespace pipelined_window_test
