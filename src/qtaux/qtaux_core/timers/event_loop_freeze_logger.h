#pragma once

#include <QtCore/QObject>

class QTimer;

// Watches the event loop of the thread that creates it: a precise 100 ms tick
// that logs a warning "Freeze for <ms> millis in <thread name>" whenever it
// arrives more than 200 ms after the previous one. Runs from construction until
// its owner destroys it. Times are taken from a monotonic clock, so a change of
// the wall clock logs no false freeze.
class EventLoopFreezeLogger : public QObject
{
    Q_OBJECT

public:
    explicit EventLoopFreezeLogger(QObject *parent = nullptr);

private slots:
    void onService();

private:
    QTimer *m_timer = nullptr;
    // Monotonic milliseconds of the last tick.
    qint64 m_lastTickTime = 0;
};
