#pragma once

#include <QtCore/QDeadlineTimer>
#include <QtTest/QTest>

// Runs the event loop until the condition holds or the time is up.
template <typename Condition>
bool waitFor(Condition condition, qint64 timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}
