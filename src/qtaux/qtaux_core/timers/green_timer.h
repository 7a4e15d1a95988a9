#pragma once

#include <QtCore/QObject>

class GreenTimerContext;

// A coarse timer with the interface of a plain QTimer. All green timers of a
// thread share one 50 ms tick of that thread, so a timer fires within about
// 25 ms of its interval; a timer with an interval of 25 ms or less fires at the
// next tick.
//
// A green timer belongs to the thread that starts it: start, stop, ask and
// destroy it only from that thread, which must run an event loop. Every
// operation works on the calling thread's context. Start, stop and restart
// cost O(log n) in the number of active timers of the thread; isActive is O(1).
class GreenTimer : public QObject
{
    Q_OBJECT

public:
    explicit GreenTimer(QObject *parent = nullptr);
    ~GreenTimer() override;

    qint64 interval() const { return m_interval; }
    // A running timer keeps its current expiry.
    void setInterval(qint64 msec);

    bool isSingleShot() const { return m_singleShot; }
    void setSingleShot(bool singleShot);

    // True while the calling thread's context holds an entry for the timer. A
    // single-shot timer is no longer active inside its timeout slot; a
    // repeating one is already re-armed there.
    bool isActive() const;

public slots:
    // Starts, or restarts from now, with the stored interval.
    void start();
    // Stores the interval, then starts or restarts.
    void start(qint64 msec);
    // No timeout follows, not even one already due in the current tick.
    void stop();

signals:
    void timeout();

private:
    friend class GreenTimerContext;

    // Called by the context when the timer falls due.
    void onTimeout();

    qint64 m_interval = 0;
    bool m_singleShot = false;

    // The context's bookkeeping, touched only by GreenTimerContext in the
    // timer's thread. m_context is the context that holds an entry or a pending
    // firing of this timer, null when it holds neither.
    GreenTimerContext *m_context = nullptr;
    bool m_hasEntry = false;
    // The key of the timer's entry in the expiry map, and the key it is really
    // due at: a restart to a later time only moves the latter, and the tick
    // moves the entry when it comes up.
    qint64 m_entryExpiry = 0;
    qint64 m_entryOrder = 0;
    qint64 m_expiry = 0;
    qint64 m_order = 0;
    // Index in the context's list of timers firing in the current tick, -1 when none.
    int m_firingIndex = -1;
};
