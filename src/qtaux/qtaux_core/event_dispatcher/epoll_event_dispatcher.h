#pragma once

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QHash>

#include <atomic>
#include <map>
#include <utility>

class QSocketNotifier;

// An event dispatcher for Linux on epoll: socket notifiers are registered with
// the kernel once and only the ready ones come back from a wait, so the cost of
// one loop turn does not grow with the number of idle sockets. Wake-ups from
// other threads (posted events, interrupt) go through an eventfd; timers are
// kept ordered by expiry.
//
// Out of descriptors (EMFILE, ENFILE) it does not give up: until it can make
// its epoll and eventfd descriptors, tried again on every loop turn, it waits
// with poll() over its socket notifiers and sleeps at most a few milliseconds
// at a time, so posted events from other threads are still noticed. One
// warning when that starts, one line when it ends.
//
// Install it for the main thread with QCoreApplication::setEventDispatcher
// before the application object exists, or for a QThread with
// QThread::setEventDispatcher before the thread starts.
//
// Threads: wakeUp and interrupt may be called from any thread; everything else
// only from the thread the dispatcher serves.
class EpollEventDispatcher : public QAbstractEventDispatcher
{
    Q_OBJECT

public:
    explicit EpollEventDispatcher(QObject *parent = nullptr);
    ~EpollEventDispatcher() override;

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;

    void registerSocketNotifier(QSocketNotifier *notifier) override;
    void unregisterSocketNotifier(QSocketNotifier *notifier) override;

    void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject *object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject *object) override;
    QList<TimerInfo> registeredTimers(QObject *object) const override;
    int remainingTime(int timerId) override;

    void wakeUp() override;
    void interrupt() override;

private:
    struct SocketEntry
    {
        QSocketNotifier *read = nullptr;
        QSocketNotifier *write = nullptr;
        QSocketNotifier *exception = nullptr;
        quint32 events = 0;
    };
    // Key of the ordered timer set: (expiry in ms of the monotonic clock, sequence).
    using TimerKey = std::pair<qint64, quint64>;
    struct TimerEntry
    {
        int id = 0;
        qint64 interval = 0;
        Qt::TimerType type = Qt::CoarseTimer;
        QObject *object = nullptr;
        TimerKey key;
        // Set while its timer event is being delivered, so that a nested event
        // loop does not deliver it again.
        bool inTimerEvent = false;
    };

    static qint64 nowMs();
    static qint64 nowMsRoundedUp();
    // Makes what is missing of the two descriptors; true when both exist.
    bool ensureDescriptors();
    void updateEpoll(int fd, SocketEntry &entry);
    // The degraded wait: poll() over the notifiers' descriptors, results in
    // epoll's form.
    int pollSockets(struct epoll_event *events, int maxEvents, int timeoutMs);
    void scheduleTimer(TimerEntry &timer, qint64 expiry);
    // Milliseconds until the first timer falls due (0 when one is due), -1 without timers.
    int timeToNextTimer() const;
    int activateTimers();
    int activateSocketNotifiers(const struct epoll_event *events, int count);
    void drainWakeUps();

    int m_epollFd = -1;
    // Read by wakeUp() on other threads.
    std::atomic<int> m_wakeUpFd{-1};
    // Set while a descriptor is missing, so that it is reported once.
    bool m_degraded = false;
    std::atomic<bool> m_interrupt{false};
    QHash<int, SocketEntry> m_sockets;
    QHash<int, TimerEntry> m_timers;
    std::map<TimerKey, int> m_timerOrder;
    quint64 m_timerSequence = 0;
};
