#pragma once

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>

// Delivers what is already posted (deferred loads, queued signals), then runs
// the event loop until the pass's writes of the storage or engine are
// committed or lost (hasUncommittedWrites() turns false), for at most 10 s.
// True when they were.
template<typename StorageOrEngine>
bool waitUntilPassEnds(const StorageOrEngine *owner)
{
    QCoreApplication::processEvents();
    return QTest::qWaitFor([owner] { return !owner->hasUncommittedWrites(); }, 10000);
}
