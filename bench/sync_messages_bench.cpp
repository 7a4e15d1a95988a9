// Synchronisation messages at their largest.
// 1. Reading a TextMessagesRequest of 1,000,000 ids (shuffled) into its id set,
//    beside a plain std::sort of the same ids: the floor of any sorted set.
// 2. Writing a TextMessagesInRoomResponse of small messages with one
//    attachment each, within the frame budget, beside the same three payloads
//    appended without a budget: 100,000 messages (over the budget: the
//    attachments of all of them alone exceed it, so the window is cut to
//    nothing) and 10,000 (within it, written whole).
#include "client_server_protocol/impl/attachment_serializer.h"
#include "client_server_protocol/impl/comment_count_map_codec.h"
#include "client_server_protocol/impl/text_message_serializer.h"
#include "client_server_protocol/text_message/text_messages_in_room_response.h"
#include "client_server_protocol/text_message/text_messages_request.h"

#include <QtCore/QList>
#include <QtCore/QtEndian>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <random>

namespace {

constexpr qsizetype kIdCount = 1000000;

const QList<qint64> &shuffledIds()
{
    static const QList<qint64> ids = [] {
        QList<qint64> values(kIdCount);
        for (qsizetype i = 0; i < kIdCount; ++i)
            values[i] = 1000 + i;
        std::mt19937_64 random(42);
        std::shuffle(values.begin(), values.end(), random);
        return values;
    }();
    return ids;
}

// Each iteration copies the shared shuffled ids and sorts the copy, so the timed cost includes
// copying 1,000,000 values; the items rate is ids per second.
void BM_PlainSortOfIds(benchmark::State &state)
{
    for (auto _ : state) {
        // detach gives the copy its own buffer before sorting, so the shared list stays shuffled
        // for later iterations and for the other benchmark.
        QList<qint64> ids = shuffledIds();
        ids.detach();
        std::sort(ids.begin(), ids.end());
        benchmark::DoNotOptimize(ids.constData());
    }
    state.SetItemsProcessed(state.iterations() * kIdCount);
}

// The 8,000,000-byte payload is built once, outside the timed loop: each shuffled id as 8
// little-endian bytes, in shuffled order. Each iteration then times only fromArgs parsing it into
// the request's id set.
void BM_ReadIdArrayIntoFlatSet(benchmark::State &state)
{
    QByteArray bytes(kIdCount * 8, Qt::Uninitialized);
    for (qsizetype i = 0; i < kIdCount; ++i)
        qToLittleEndian<qint64>(shuffledIds().at(i), bytes.data() + i * 8);
    ArgList args;
    args.appendInt32(1);
    args.appendByteArray(bytes);
    for (auto _ : state) {
        const client_server_protocol::TextMessagesRequest request =
            client_server_protocol::TextMessagesRequest::fromArgs(args);
        // The ids are distinct, so a set holding fewer than kIdCount values means some were lost;
        // the run is then marked as an error and stops.
        if (request.textMessageIds().values().size() != kIdCount) {
            state.SkipWithError("ids lost");
            return;
        }
        benchmark::DoNotOptimize(request.textMessageIds().values().constData());
    }
    state.SetItemsProcessed(state.iterations() * kIdCount);
}

// The three payloads of one response, built once and reused by both write benchmarks so that
// building them is never timed.
struct Window
{
    TextMessageSet textMessages;
    AttachmentSet attachments;
    QMap<qint64, int> commentCounts;
};

// Every message gets one attachment with the same id, and a comment count of id % 3, so counts
// cycle through 0, 1, 2 (id 5 gives 2).
Window makeWindow(qint64 windowSize)
{
    Window w;
    QList<TextMessage> messages;
    QList<Attachment> attachments;
    for (qint64 id = 1; id <= windowSize; ++id) {
        messages.append(TextMessage(id, 12, 3, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
                                    QStringLiteral("message %1").arg(id), TextMessageProperties(),
                                    1700000000000, 1700000000000 + id));
        attachments.append(Attachment(id, id, 3, AttachmentState::ReadyForDownloadFromServerToClient,
                                      QStringLiteral("file.txt"), 10, QByteArray(20, '\x01'),
                                      AttachmentProperties(), 1700000000000, 1700000000000));
        w.commentCounts.insert(id, int(id % 3));
    }
    w.textMessages = TextMessageSet(messages);
    w.attachments = AttachmentSet(attachments);
    return w;
}

// Both windows are built on the first call; any size other than 100,000 returns the 10,000 window,
// which is fine because those are the only two sizes registered.
const Window &window(qint64 windowSize)
{
    static const Window large = makeWindow(100000);
    static const Window small = makeWindow(10000);
    return windowSize == 100000 ? large : small;
}

// The same header values (1, 3, 0) and payloads that the response takes, with int max as the
// serializer's limit so no message is dropped. bytes keeps the last iteration's size for the
// counter, to set against the budgeted write.
void BM_AppendWindowWithoutBudget(benchmark::State &state)
{
    const Window &w = window(state.range(0));
    qsizetype bytes = 0;
    for (auto _ : state) {
        ArgList args;
        args.appendInt32(1);
        args.appendInt64(3);
        args.appendInt64(0);
        args.appendByteArray(client_server_protocol::TextMessageSerializer::toByteArray(
            w.textMessages, std::numeric_limits<int>::max()));
        args.appendByteArray(client_server_protocol::AttachmentSerializer::toByteArray(w.attachments));
        args.appendByteArray(client_server_protocol_impl::CommentCountMapCodec::toByteArray(w.commentCounts));
        bytes = args.toByteArray().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WriteWindowWithinBudget(benchmark::State &state)
{
    const Window &w = window(state.range(0));
    qsizetype bytes = 0;
    for (auto _ : state) {
        // The response applies the frame budget itself, so its byte counter shows how much of the
        // window survived.
        const client_server_protocol::TextMessagesInRoomResponse response(1, 3, 0, w.textMessages, w.attachments,
                                                                          w.commentCounts);
        bytes = response.toArgs().toByteArray().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_PlainSortOfIds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIdArrayIntoFlatSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendWindowWithoutBudget)->Arg(100000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteWindowWithinBudget)->Arg(100000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Discards every Qt message, whatever its type.
void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

// The cut windows log a warning on every write.
int main(int argc, char **argv)
{
    qInstallMessageHandler(silence);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
