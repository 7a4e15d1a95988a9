// Lines per second through the application logger into a log file, from one
// and from eight threads at once, beside a baseline that writes the same
// amount of pre-formatted text with a mutex and an unbuffered file: the cost
// of the file itself. Log files go into a temporary directory (HOME too).
#include "application_logger/application_logger.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> g_directory;
std::atomic<int> g_counter{0};

void BM_LoggerLineToFile(benchmark::State &state)
{
    const QString user = QStringLiteral("user-42");
    for (auto _ : state) {
        const int n = g_counter.fetch_add(1, std::memory_order_relaxed);
        qInfo() << "Sent text message" << n << "to" << user;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoggerLineToFile)->Threads(1)->UseRealTime();
BENCHMARK(BM_LoggerLineToFile)->Threads(8)->UseRealTime();

QMutex g_baselineMutex;
QFile g_baselineFile;

void BM_BaselineLockedFileWrite(benchmark::State &state)
{
    if (state.thread_index() == 0) {
        g_baselineFile.setFileName(g_directory->filePath(QStringLiteral("baseline.txt")));
        g_baselineFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    }
    // As long as a logged line: time, level, function, line, message, CR LF.
    const QByteArray line = "04:05:19:123 INFO BM_LoggerLineToFile:27 - Sent text message 123456 to \"user-42\"\r\n";
    for (auto _ : state) {
        QMutexLocker locker(&g_baselineMutex);
        g_baselineFile.write(line);
        if (g_baselineFile.pos() > 100 * 1024 * 1024)
            g_baselineFile.seek(0);
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0)
        g_baselineFile.close();
}
BENCHMARK(BM_BaselineLockedFileWrite)->Threads(1)->UseRealTime();
BENCHMARK(BM_BaselineLockedFileWrite)->Threads(8)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    g_directory = std::make_unique<QTemporaryDir>();
    qputenv("HOME", g_directory->path().toLocal8Bit());
    QCoreApplication application(argc, argv);
    // The server's limits: files of 100 MiB; three kept, so rotation and pruning take part.
    ApplicationLogger::instance()->setSettings(ApplicationLoggerSettings(false, true, LogLevel::Debug,
        100 * 1024 * 1024, 3, false, QString(), g_directory->filePath(QStringLiteral("logs"))));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
