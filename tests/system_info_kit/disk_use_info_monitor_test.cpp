/*
 * Exercises disk-use sampling in two ways. One is direct, through the worker's static takeSample
 * over a temporary directory. The other is through monitors, whose workers are found as children
 * of the application object matched by object name and path. The tests cover which entries count
 * towards used bytes, giving up a walk when the stop callback asks, and sampling a single file or
 * a missing path. They also cover worker lifetime: monitors of one path share one running worker,
 * it goes away after the last monitor is deleted, and a new monitor gets a working thread even
 * while the old worker awaits deletion.
 */
#include "system_info_kit/disk_use_info_monitor.h"
#include "system_info_kit/impl/disk_use_info_worker.h"

#include "log_capture.h"
#include "system_info_test_util.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QStorageInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

using system_info_kit_impl::DiskUseInfoWorker;

namespace {

constexpr int kDiskSampleWaitMs = 30000;

bool writeFile(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(size, 'k')) == size;
}

// Only direct children of the application object are seen. qobject_cast drops other kinds of
// children, and the object name and path narrow the list to the disk workers of one path.
QList<DiskUseInfoWorker *> workersOf(const QString &path)
{
    QList<DiskUseInfoWorker *> workers;
    for (QObject *child : QCoreApplication::instance()->children()) {
        auto *worker = qobject_cast<DiskUseInfoWorker *>(child);
        if (worker && worker->objectName() == QLatin1String("DiskUseInfoWorker") && worker->path() == path)
            workers.append(worker);
    }
    return workers;
}

// The stop callback always returns false, so the walk never gives up. A failed sample records a
// test failure but still returns whatever info holds.
DiskUseInfo sampleOf(const QString &path)
{
    DiskUseInfo info;
    EXPECT_TRUE(DiskUseInfoWorker::takeSample(path, &info, [] { return false; }));
    return info;
}

// Each test gets its own temporary directory, removed with the fixture. SetUp aborts the test if
// the directory couldn't be made.
class DiskUseInfoTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(DiskUseInfoTest, DirectoryCountsVisibleRegularFilesOnly)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("sub/deeper")));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral(".hidden-dir")));
    ASSERT_TRUE(writeFile(path(QStringLiteral("a.txt")), 100));
    ASSERT_TRUE(writeFile(path(QStringLiteral("sub/b.bin")), 1000));
    ASSERT_TRUE(writeFile(path(QStringLiteral("sub/deeper/c.bin")), 10000));
    // Not counted: a hidden file, a file in a hidden directory, links, a fifo.
    ASSERT_TRUE(writeFile(path(QStringLiteral(".hidden")), 50));
    ASSERT_TRUE(writeFile(path(QStringLiteral(".hidden-dir/d.bin")), 70));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("a.txt")), path(QStringLiteral("link-to-a"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("sub")), path(QStringLiteral("link-to-sub"))));
    ASSERT_EQ(mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600), 0);

    // Only a.txt (100), sub/b.bin (1000) and sub/deeper/c.bin (10000) count, giving 11100. The
    // link to sub would otherwise add sub's 11000 a second time.
    const DiskUseInfo info = sampleOf(m_dir.path());
    ASSERT_FALSE(info.isNull());
    EXPECT_EQ(info.path(), m_dir.path());
    EXPECT_EQ(info.bytesUsed(), 11100);
    const QStorageInfo storage(m_dir.path());
    // The total must match what QStorageInfo reports for the same path.
    EXPECT_EQ(info.bytesTotal(), storage.bytesTotal());
    EXPECT_GT(info.bytesFree(), 0);
    EXPECT_LE(info.bytesFree(), info.bytesTotal());
    // Free bytes include those kept for the superuser.
    EXPECT_GE(info.bytesFree() + 64 * 1024 * 1024, storage.bytesAvailable());

    // A regular file samples as its own size, and a subdirectory counts only its own tree: 1000 +
    // 10000.
    EXPECT_EQ(sampleOf(path(QStringLiteral("sub/b.bin"))).bytesUsed(), 1000);
    EXPECT_EQ(sampleOf(path(QStringLiteral("sub"))).bytesUsed(), 11000);
}

TEST_F(DiskUseInfoTest, WalkGivesUpWhenInterrupted)
{
    // The 200 files give the walk many entries between callback checks. With the callback always
    // true, takeSample returns false and leaves the passed-in info as it was.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(writeFile(path(QStringLiteral("f%1").arg(i)), 1));
    DiskUseInfo info(QStringLiteral("untouched"), 1, 1, 1);
    EXPECT_FALSE(DiskUseInfoWorker::takeSample(m_dir.path(), &info, [] { return true; }));
    EXPECT_EQ(info.path(), QStringLiteral("untouched"));
}

TEST_F(DiskUseInfoTest, MonitorOfAFileReportsItsSize)
{
    const QString file = path(QStringLiteral("database.db"));
    ASSERT_TRUE(writeFile(file, 123457));
    std::unique_ptr<DiskUseInfoMonitor> monitor(DiskUseInfoMonitor::create(file, nullptr));
    // The monitor reports its path with native separators, and its samples carry the same path.
    EXPECT_EQ(monitor->path(), QDir::toNativeSeparators(file));
    EXPECT_TRUE(monitor->diskUseInfo().isNull());
    // The value stays null until the worker's first sample arrives; qWaitFor keeps the event loop
    // running so it can be delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor->diskUseInfo().isNull(); }, kDiskSampleWaitMs));
    EXPECT_EQ(monitor->diskUseInfo().bytesUsed(), 123457);
    EXPECT_EQ(monitor->diskUseInfo().path(), monitor->path());
    EXPECT_GT(monitor->diskUseInfo().bytesTotal(), 0);

    // The next samples follow the file.
    ASSERT_TRUE(writeFile(file, 10));
    // Shrinking the file to 10 bytes must show up in a later sample, so the worker keeps sampling
    // after the first one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return monitor->diskUseInfo().bytesUsed() == 10; }, kDiskSampleWaitMs));
}

TEST_F(DiskUseInfoTest, MonitorOfAMissingPathReportsNullEverySecond)
{
    const QString missing = path(QStringLiteral("missing"));
    std::unique_ptr<DiskUseInfoMonitor> monitor(DiskUseInfoMonitor::create(missing, nullptr));
    QList<DiskUseInfo> samples;
    QObject::connect(monitor.get(), &DiskUseInfoMonitor::changed, [&] { samples.append(monitor->diskUseInfo()); });
    // A missing path still makes changed fire, each time with a null sample that has an empty path
    // and zero total.
    ASSERT_TRUE(QTest::qWaitFor([&] { return samples.size() >= 2; }, 2 * kDiskSampleWaitMs));
    for (const DiskUseInfo &sample : samples) {
        EXPECT_TRUE(sample.isNull());
        EXPECT_TRUE(sample.path().isEmpty());
        EXPECT_EQ(sample.bytesTotal(), 0);
    }
    EXPECT_EQ(DiskUseInfo().toString(), QStringLiteral("DiskUseInfo[Null]"));
}

TEST_F(DiskUseInfoTest, MonitorsOfOnePathShareOneThreadThatStopsWithTheLast)
{
    const QString watched = m_dir.path();
    auto *first = DiskUseInfoMonitor::create(watched, nullptr);
    auto *second = DiskUseInfoMonitor::create(watched, nullptr);
    std::unique_ptr<DiskUseInfoMonitor> other(DiskUseInfoMonitor::create(path(QStringLiteral("other")), nullptr));
    // Two monitors of one path yield exactly one worker, and the other path gets a different one.
    ASSERT_EQ(workersOf(watched).size(), 1);
    QPointer<DiskUseInfoWorker> worker = workersOf(watched).first();
    EXPECT_TRUE(worker->isRunning());
    EXPECT_NE(workersOf(path(QStringLiteral("other"))).value(0), worker.data());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first->diskUseInfo().isNull() && !second->diskUseInfo().isNull(); }, kDiskSampleWaitMs));

    delete first;
    QTest::qWait(50);
    // With one monitor left, the shared worker must survive and keep running; the short wait lets
    // queued re-evaluation run first.
    ASSERT_FALSE(worker.isNull());
    EXPECT_TRUE(worker->isRunning());

    LogCapture log;
    delete second;
    // Once the last monitor goes, the worker is deleted and the QPointer turns null. The log must
    // show that it stopped without being forced.
    EXPECT_TRUE(QTest::qWaitFor([&] { return worker.isNull(); }, kDiskSampleWaitMs));
    EXPECT_TRUE(workersOf(watched).isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("Can't normally exit thread")));

    // A new monitor of the path gets a new worker.
    std::unique_ptr<DiskUseInfoMonitor> third(DiskUseInfoMonitor::create(watched, nullptr));
    ASSERT_EQ(workersOf(watched).size(), 1);
    EXPECT_TRUE(workersOf(watched).first()->isRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !third->diskUseInfo().isNull(); }, kDiskSampleWaitMs));
}

TEST_F(DiskUseInfoTest, MonitorMadeWhileTheLastOneIsGoingGetsAWorkingThread)
{
    const QString watched = m_dir.path();
    auto *first = DiskUseInfoMonitor::create(watched, nullptr);
    QPointer<DiskUseInfoWorker> worker = workersOf(watched).value(0);
    ASSERT_FALSE(worker.isNull());
    delete first;
    // Let the re-evaluation stop the worker and queue its deletion, then look again
    // before that deletion runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    ASSERT_FALSE(worker.isNull());
    // The worker still exists but has stopped, which is the state the new monitor has to cope
    // with.
    ASSERT_FALSE(worker->isRunning());
    std::unique_ptr<DiskUseInfoMonitor> second(DiskUseInfoMonitor::create(watched, nullptr));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !second->diskUseInfo().isNull(); }, kDiskSampleWaitMs));
    // The new monitor samples through a running thread, while the stopped worker is still deleted.
    EXPECT_TRUE(worker.isNull());
}
