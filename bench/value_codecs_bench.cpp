// A TextMessagesResponse-sized set: 10,000 text messages (about 7 MiB) written
// within the response's byte budget and read back, each beside the floor of
// the same work on plain ArgLists: appending the records' ready-made bytes to
// one list, and parsing that list and every record's list without building
// records.
#include "client_server_protocol/impl/text_message_serializer.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <QtCore/QList>

#include <benchmark/benchmark.h>

namespace value_codecs_bench {

using client_server_protocol::TextMessageSerializer;

constexpr int kMessageCount = 10000;
// The budget that TextMessagesResponse passes: nine tenths of a frame's 8 MiB.
constexpr int kResponseBudget = 7549747;

// About 7 MiB in all: 10,000 messages of 734 bytes each in the list.
constexpr qsizetype kBytesPerMessage = (7 << 20) / kMessageCount;

TextMessage benchMessage(int i, const QString &text)
{
    TextMessageProperties properties;
    properties.setIssueAssignees(FlatSet<qint64>{qint64(i % 50), qint64(i % 7 + 100)});
    properties.setLastEditedUtcMillis(1700000000000 + i);
    return TextMessage(i, i % 50 + 1, 11, i % 10 == 0 ? 0 : i - i % 10, TextMessageType::Regular,
                       TextMarkupType::TextMarkdown, text, properties, 1700000000000 + i, 1700000000500 + i);
}

TextMessageSet buildSet()
{
    // The list element of a message without text: its tag, its length and
    // its record; the text fills the rest of the message's share.
    const qsizetype overhead = 1 + 4 + TextMessageSerializer::toByteArray(benchMessage(1, QString())).size();
    const QString text = QString(kBytesPerMessage - overhead, QLatin1Char('w'));
    QList<TextMessage> messages;
    messages.reserve(kMessageCount);
    for (int i = 1; i <= kMessageCount; ++i) {
        messages.append(benchMessage(i, text));
    }
    return TextMessageSet(messages);
}

const TextMessageSet &benchSet()
{
    static const TextMessageSet set = buildSet();
    return set;
}

void BM_TextMessageSetWriteWithinBudget(benchmark::State &state)
{
    const TextMessageSet &set = benchSet();
    qsizetype size = 0;
    int count = 0;
    for (auto _ : state) {
        const QByteArray bytes = TextMessageSerializer::toByteArray(set, kResponseBudget, &count);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    if (count != kMessageCount) {
        state.SkipWithError("the set did not fit its budget");
    }
    state.counters["messages"] = count;
    state.counters["MiB"] = double(size) / (1 << 20);
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_TextMessageSetWriteWithinBudget)->Unit(benchmark::kMillisecond);

void BM_PlainArgListAppendRecordBytes(benchmark::State &state)
{
    QList<QByteArray> recordBytes;
    for (const TextMessage &message : benchSet()) {
        recordBytes.append(TextMessageSerializer::toByteArray(message));
    }
    qsizetype size = 0;
    for (auto _ : state) {
        ArgList list;
        for (const QByteArray &bytes : recordBytes) {
            list.appendByteArray(bytes);
        }
        size = list.toByteArray().size();
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_PlainArgListAppendRecordBytes)->Unit(benchmark::kMillisecond);

void BM_TextMessageSetRead(benchmark::State &state)
{
    const QByteArray bytes = TextMessageSerializer::toByteArray(benchSet(), kResponseBudget);
    for (auto _ : state) {
        TextMessageSet set;
        if (!TextMessageSerializer::fromByteArray(bytes, &set) || set.size() != kMessageCount) {
            state.SkipWithError("read failed");
        }
        benchmark::DoNotOptimize(set);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_TextMessageSetRead)->Unit(benchmark::kMillisecond);

void BM_PlainArgListParseRecords(benchmark::State &state)
{
    const QByteArray bytes = TextMessageSerializer::toByteArray(benchSet(), kResponseBudget);
    for (auto _ : state) {
        ArgList outer;
        if (!ArgList::fromByteArray(bytes, &outer)) {
            state.SkipWithError("parse failed");
        }
        qsizetype parsed = 0;
        for (qsizetype i = 0; i < outer.count(); ++i) {
            QByteArray recordBytes;
            ArgList record;
            if (outer.getByteArray(i, &recordBytes) && ArgList::fromByteArray(recordBytes, &record)) {
                parsed += record.count();
            }
        }
        if (parsed != qsizetype(kMessageCount) * 10) {
            state.SkipWithError("parse failed");
        }
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_PlainArgListParseRecords)->Unit(benchmark::kMillisecond);

} // namespace value_codecs_bench

BENCHMARK_MAIN();
