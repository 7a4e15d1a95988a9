// Framing 10,000 small messages into one 4 MiB buffer and cutting them out
// again, beside a plain copy of the same bytes. The cut is also run at other
// message counts: its MB/s should not fall as the buffer grows.
// Appending grows buffers; where fresh pages are slow to fault in (some VMs),
// run with GLIBC_TUNABLES=glibc.malloc.trim_threshold=268435456:glibc.malloc.mmap_threshold=67108864
// to see the steady state of a long-running process whose heap is warm.
#include "qtaux/qtaux_core/serialization/data_frame.h"

#include <QtCore/QList>
#include <QtCore/QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Messages of 303..503 bytes (403 on average): 10,000 of them framed are 4 MiB.
QList<QByteArray> makeMessages(int count)
{
    QRandomGenerator random(42);
    QList<QByteArray> messages;
    messages.reserve(count);
    for (int i = 0; i < count; ++i) {
        QByteArray message(303 + int(random.bounded(201)), Qt::Uninitialized);
        for (char &c : message)
            c = char(random.bounded(256));
        messages.append(message);
    }
    return messages;
}

QByteArray frameAll(const QList<QByteArray> &messages)
{
    QByteArray buffer;
    for (const QByteArray &message : messages)
        buffer.append(DataFrame(message).toByteArray());
    return buffer;
}

void BM_FrameMessages(benchmark::State &state)
{
    const QList<QByteArray> messages = makeMessages(10000);
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray buffer = frameAll(messages);
        size = buffer.size();
        benchmark::DoNotOptimize(buffer.constData());
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["buffer_MiB"] = double(size) / (1 << 20);
}
BENCHMARK(BM_FrameMessages)->Unit(benchmark::kMillisecond);

void BM_CutFrames(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QByteArray framed = frameAll(makeMessages(count));
    for (auto _ : state) {
        state.PauseTiming();
        QByteArray buffer(framed.constData(), framed.size());
        state.ResumeTiming();
        int frames = 0;
        for (DataFrame f = DataFrame::readFrom(&buffer); !f.isNull(); f = DataFrame::readFrom(&buffer))
            ++frames;
        if (frames != count || !buffer.isEmpty())
            state.SkipWithError("frames lost");
    }
    state.SetBytesProcessed(state.iterations() * framed.size());
    state.counters["buffer_MiB"] = double(framed.size()) / (1 << 20);
}
BENCHMARK(BM_CutFrames)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_MemcpyBaseline4MiB(benchmark::State &state)
{
    const qsizetype size = frameAll(makeMessages(10000)).size();
    std::vector<char> source(size, 'x');
    std::vector<char> target(size);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_MemcpyBaseline4MiB)->Unit(benchmark::kMillisecond);

// The messages appended to a growing QByteArray without any header: the cost
// of the buffer growth alone, which framing pays too.
void BM_PlainAppend4MiB(benchmark::State &state)
{
    const QList<QByteArray> messages = makeMessages(10000);
    qsizetype size = 0;
    for (auto _ : state) {
        QByteArray buffer;
        for (const QByteArray &message : messages)
            buffer.append(message.constData(), message.size());
        size = buffer.size();
        benchmark::DoNotOptimize(buffer.constData());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_PlainAppend4MiB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
