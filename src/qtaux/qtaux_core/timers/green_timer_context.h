#pragma once

#include <QtCore/QObject>

#include <map>
#include <utility>
#include <vector>

class GreenTimer;
class QTimer;

// The green timers of one thread: an expiry map ordered by expiry and one
// 50 ms tick that fires every timer fallen due. Made by the first green-timer
// operation in a thread, freed when that thread finishes; all of it lives in
// that one thread and is never locked.
//
// Expiry times are milliseconds of a monotonic clock, so changes of the wall
// clock neither delay nor bunch timers.
class GreenTimerContext : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTickIntervalMs = 50;

    // The calling thread's context, made on first use.
    static GreenTimerContext *current();
    // The calling thread's context, or null when the thread has none.
    static GreenTimerContext *find();
    // Milliseconds of the monotonic clock the expiries are measured in.
    static qint64 currentTimeMs();

    // Makes the timer fall due at the first tick later than interval - 25 ms
    // from now, replacing any earlier start. Among timers with the same expiry
    // the most recently started fires first. O(log n); O(1) when an active
    // timer is moved to a later time, the common restart, whose entry the tick
    // moves once it comes up.
    void start(GreenTimer *timer, qint64 interval);
    // Removes the timer's entry and cancels a firing still pending in the
    // current tick. O(log n).
    void stop(GreenTimer *timer);
    // True while the map holds an entry for the timer. O(1).
    bool contains(const GreenTimer *timer) const;

    // Number of entries in the map.
    int timerCount() const { return int(m_expiryMap.size()); }

private slots:
    void onTick();
    void onThreadFinished();

private:
    GreenTimerContext();
    ~GreenTimerContext() override;

    void removeEntry(GreenTimer *timer);
    // Closes the running tick, also when a slot threw: puts the timers not
    // fired yet back into the map and lets the next tick run.
    void endTick();
    void cancelFiring(GreenTimer *timer);

    // Key: (expiry, order). order decreases with every start, so among equal
    // expiries the later start sorts first.
    using Key = std::pair<qint64, qint64>;
    std::map<Key, GreenTimer *> m_expiryMap;
    qint64 m_nextOrder = 0;

    // Timers taken out by the running tick and not fired yet; a slot that stops,
    // restarts or destroys one of them clears its slot here.
    std::vector<GreenTimer *> m_firing;
    bool m_inTick = false;

    QTimer *m_tick = nullptr;
};
