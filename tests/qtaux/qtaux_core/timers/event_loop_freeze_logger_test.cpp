#include "qtaux/qtaux_core/timers/event_loop_freeze_logger.h"

#include "log_capture.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Delays of the "Freeze for" warnings logged so far, in order.
QList<int> freezeDelays(const LogCapture &log, const QString &threadName)
{
    const QRegularExpression pattern(QStringLiteral("^Freeze for (\\d+) millis in \"%1\"$")
                                         .arg(QRegularExpression::escape(threadName)));
    QList<int> delays;
    for (const LogCapture::Entry &entry : log.entries()) {
        const QRegularExpressionMatch match = pattern.match(entry.message);
        if (entry.type == QtWarningMsg && match.hasMatch())
            delays.append(match.captured(1).toInt());
    }
    return delays;
}

class ThreadNameScope
{
public:
    explicit ThreadNameScope(const QString &name)
        : m_previous(QThread::currentThread()->objectName())
    {
        QThread::currentThread()->setObjectName(name);
    }
    ~ThreadNameScope() { QThread::currentThread()->setObjectName(m_previous); }

private:
    QString m_previous;
};

} // namespace

TEST(EventLoopFreezeLogger, BlockedLoopLogsOneWarningWithTheDelay)
{
    ThreadNameScope name(QStringLiteral("MainThread"));
    LogCapture log;
    EventLoopFreezeLogger logger;
    QTest::qWait(250);
    log.clear();

    QThread::msleep(350);
    QTest::qWait(250);

    const QList<int> delays = freezeDelays(log, QStringLiteral("MainThread"));
    ASSERT_EQ(delays.size(), 1) << log.messages().join(QLatin1Char('\n')).toStdString();
    // 350 ms after the previous tick at the least: a delay of 250 ms or a little more.
    EXPECT_GE(delays[0], 240);
    EXPECT_LE(delays[0], 700);
}

TEST(EventLoopFreezeLogger, ShortDelayLogsNothing)
{
    ThreadNameScope name(QStringLiteral("MainThread"));
    // A 40 ms block stays well under the limit, but on a loaded machine the
    // scheduler alone can hold a tick back past it now and then: one clean
    // attempt out of three shows the block itself is not reported.
    bool quiet = false;
    for (int attempt = 0; attempt < 3 && !quiet; ++attempt) {
        LogCapture log;
        EventLoopFreezeLogger logger;
        QTest::qWait(150);
        QThread::msleep(40);
        QTest::qWait(250);
        quiet = freezeDelays(log, QStringLiteral("MainThread")).isEmpty();
    }
    EXPECT_TRUE(quiet);
}

TEST(EventLoopFreezeLogger, StopsWithItsOwner)
{
    ThreadNameScope name(QStringLiteral("MainThread"));
    LogCapture log;
    {
        EventLoopFreezeLogger logger;
        QTest::qWait(150);
    }
    QThread::msleep(350);
    QTest::qWait(150);
    EXPECT_TRUE(freezeDelays(log, QStringLiteral("MainThread")).isEmpty());
}
