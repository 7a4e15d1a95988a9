// Writing and reading a 1 MiB typed byte list of mixed elements, beside a plain
// copy of the same number of bytes.
// Appending grows buffers; where fresh pages are slow to fault in (some VMs),
// run with GLIBC_TUNABLES=glibc.malloc.trim_threshold=268435456:glibc.malloc.mmap_threshold=67108864
// to see the steady state of a long-running process whose heap is warm.
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QSize>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr qsizetype kTargetBytes = 1 << 20;

// One round of mixed elements, as a message body or record blob would hold them.
void appendRound(ArgList &list, int i, const QString &text, const QByteArray &bytes, const QList<qint64> &ids)
{
    list.appendInt32(i);
    list.appendInt64(qint64(i) * 1000003);
    list.appendBool(i % 2 == 0);
    list.appendString(text);
    list.appendByteArray(bytes);
    list.appendInt64List(ids);
    list.appendInt16(qint16(i));
    list.appendSize(QSize(i, i + 1));
}

struct Inputs
{
    QString text = QStringLiteral("A text of a typical message");
    QByteArray bytes = QByteArray(48, 'b');
    QList<qint64> ids = idList();

    static QList<qint64> idList()
    {
        QList<qint64> ids;
        for (qint64 id = 11; id <= 66; id += 11)
            ids.append(id);
        return ids;
    }
};

ArgList buildList(const Inputs &in)
{
    ArgList list;
    for (int i = 0; list.toByteArray().size() < kTargetBytes; ++i)
        appendRound(list, i, in.text, in.bytes, in.ids);
    return list;
}

void BM_ArgListAppend(benchmark::State &state)
{
    const Inputs in;
    qsizetype size = 0;
    for (auto _ : state) {
        ArgList list = buildList(in);
        size = list.toByteArray().size();
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ArgListAppend);

void BM_ArgListParse(benchmark::State &state)
{
    const QByteArray bytes = buildList(Inputs()).toByteArray();
    for (auto _ : state) {
        ArgList list;
        if (!ArgList::fromByteArray(bytes, &list))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ArgListParse);

void BM_ArgListParseAndRead(benchmark::State &state)
{
    const QByteArray bytes = buildList(Inputs()).toByteArray();
    for (auto _ : state) {
        ArgReader reader(bytes);
        qint64 sum = 0;
        while (reader.hasNext()) {
            sum += reader.readInt32();
            sum += reader.readInt64();
            sum += reader.readBool();
            sum += reader.readString().size();
            sum += reader.readByteArray().size();
            sum += reader.readInt64List().size();
            sum += reader.readInt16();
            sum += reader.readSize().width();
        }
        if (reader.hasError())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ArgListParseAndRead);

void BM_MemcpyBaseline1MiB(benchmark::State &state)
{
    const qsizetype size = buildList(Inputs()).toByteArray().size();
    std::vector<char> source(size, 'x');
    std::vector<char> target(size);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_MemcpyBaseline1MiB);


// The same bytes appended in pieces of the average element size to a growing
// QByteArray: the cost of the buffer growth alone, which appending pays too.
void BM_PlainAppend1MiB(benchmark::State &state)
{
    const QByteArray bytes = buildList(Inputs()).toByteArray();
    const qsizetype step = bytes.size() / (buildList(Inputs()).count());
    for (auto _ : state) {
        QByteArray target;
        for (qsizetype pos = 0; pos < bytes.size(); pos += step)
            target.append(bytes.constData() + pos, qMin(step, bytes.size() - pos));
        benchmark::DoNotOptimize(target.constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_PlainAppend1MiB);

} // namespace

BENCHMARK_MAIN();
