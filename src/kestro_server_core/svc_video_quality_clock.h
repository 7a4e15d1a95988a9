#pragma once

#include <QtCore/QtGlobal>

// The time source of the video quality manager's pacing rules: a count of
// milliseconds that never goes back. Only differences of its readings mean
// anything. Tests give the manager one they move by hand.
class SvcVideoQualityClock
{
public:
    virtual ~SvcVideoQualityClock() = default;

    virtual qint64 nowMillis() const = 0;

    // The process's monotonic clock, shared by every manager.
    static const SvcVideoQualityClock *system();
};
