// Cost of starting, stopping and restarting green timers while many timers of
// the thread are active: a connection restarts its ping timer on every read,
// so with thousands of connections on one socket thread restarts are hot.
//
// Baseline: the straightforward context that finds a timer's entry by walking
// the whole expiry multimap and re-connects the timer's destroyed signal on
// every start, measured in the same run.
#include "qtaux/qtaux_core/timers/green_timer.h"
#include "qtaux/qtaux_core/timers/green_timer_context.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr qint64 kPingIntervalMs = 31500;

// Timers with spread-out expiries, as connections that started at different times.
std::vector<std::unique_ptr<GreenTimer>> makeActiveTimers(int count)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<qint64> interval(1000, 60000);
    std::vector<std::unique_ptr<GreenTimer>> timers;
    timers.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        timers.push_back(std::make_unique<GreenTimer>());
        timers.back()->start(interval(random));
    }
    return timers;
}

void BM_GreenTimerRestart(benchmark::State &state)
{
    auto timers = makeActiveTimers(int(state.range(0)));
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> pick(0, timers.size() - 1);
    for (auto _ : state)
        timers[pick(random)]->start(kPingIntervalMs);
    state.SetItemsProcessed(state.iterations());
}

void BM_GreenTimerStopStart(benchmark::State &state)
{
    auto timers = makeActiveTimers(int(state.range(0)));
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> pick(0, timers.size() - 1);
    for (auto _ : state) {
        GreenTimer *timer = timers[pick(random)].get();
        timer->stop();
        timer->start(kPingIntervalMs);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GreenTimerIsActive(benchmark::State &state)
{
    auto timers = makeActiveTimers(int(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(timers[i]->isActive());
        i = (i + 1) % timers.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// The baseline context: a multimap from expiry to timer, searched from its
// start for the timer's entry, with the destroyed connection renewed per start.
class WalkingContext : public QObject
{
public:
    void start(QObject *timer, qint64 interval)
    {
        removeAll(timer);
        disconnect(timer, &QObject::destroyed, this, nullptr);
        const qint64 expiry = interval + GreenTimerContext::currentTimeMs() - 25;
        m_map.emplace_hint(m_map.lower_bound(expiry), expiry, timer);
        connect(timer, &QObject::destroyed, this, [this, timer] { removeAll(timer); });
    }
    void stop(QObject *timer)
    {
        removeAll(timer);
        disconnect(timer, &QObject::destroyed, this, nullptr);
    }
    bool contains(const QObject *timer) const
    {
        for (const auto &entry : m_map) {
            if (entry.second == timer)
                return true;
        }
        return false;
    }

private:
    void removeAll(QObject *timer)
    {
        for (auto it = m_map.begin(); it != m_map.end();) {
            if (it->second == timer)
                it = m_map.erase(it);
            else
                ++it;
        }
    }

    std::multimap<qint64, QObject *> m_map;
};

void BM_WalkingContextRestart(benchmark::State &state)
{
    WalkingContext context;
    std::vector<std::unique_ptr<QObject>> timers;
    std::mt19937 random(42);
    std::uniform_int_distribution<qint64> interval(1000, 60000);
    for (int i = 0; i < state.range(0); ++i) {
        timers.push_back(std::make_unique<QObject>());
        context.start(timers.back().get(), interval(random));
    }
    std::uniform_int_distribution<size_t> pick(0, timers.size() - 1);
    for (auto _ : state)
        context.start(timers[pick(random)].get(), kPingIntervalMs);
    state.SetItemsProcessed(state.iterations());
    timers.clear();
}

void BM_WalkingContextIsActive(benchmark::State &state)
{
    WalkingContext context;
    std::vector<std::unique_ptr<QObject>> timers;
    for (int i = 0; i < state.range(0); ++i) {
        timers.push_back(std::make_unique<QObject>());
        context.start(timers.back().get(), 1000 + i);
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(context.contains(timers[i].get()));
        i = (i + 1) % timers.size();
    }
    state.SetItemsProcessed(state.iterations());
    timers.clear();
}

// The monotonic clock read that every start pays, for reference.
void BM_ClockRead(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GreenTimerContext::currentTimeMs());
}

} // namespace

BENCHMARK(BM_GreenTimerRestart)->Arg(500)->Arg(5000)->Arg(50000);
BENCHMARK(BM_GreenTimerStopStart)->Arg(500)->Arg(5000)->Arg(50000);
BENCHMARK(BM_GreenTimerIsActive)->Arg(5000);
BENCHMARK(BM_WalkingContextRestart)->Arg(500)->Arg(5000);
BENCHMARK(BM_WalkingContextIsActive)->Arg(5000);
BENCHMARK(BM_ClockRead);

int main(int argc, char **argv)
{
    // Green timers need a thread with an event dispatcher.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
