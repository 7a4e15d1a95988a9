/*
 * Implements a Linux Qt event dispatcher that waits on one epoll descriptor for socket readiness,
 * with a timeout taken from its own timer list and an eventfd that other threads write to end the
 * wait. Each processEvents turn sends posted events, waits, drains wake-ups, activates socket
 * notifiers and then fires due timers. Notifiers are kept per descriptor in m_sockets and mirrored
 * into the epoll set by updateEpoll. Timers live in m_timers by id and in m_timerOrder sorted by
 * deadline, then by sequence. While either descriptor cannot be made, sockets are watched with
 * poll(), waits are capped, and every later turn tries again.
 */
#include "qtaux/qtaux_core/event_dispatcher/epoll_event_dispatcher.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QSocketNotifier>
#include <QtCore/QVarLengthArray>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

#include <vector>

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace epoll_event_dispatcher_impl {

// Ready descriptors taken from the kernel per wait; more stay ready for the next turn.
constexpr int kMaxEventsPerWait = 256;
// Without an eventfd nothing wakes a wait: it is cut to this, which bounds how
// late a posted event from another thread is seen.
constexpr int kMaxWaitWithoutWakeUpMs = 5;

// Lets poll() results reach the same activation code as epoll_wait() results; bits outside these
// five, POLLNVAL among them, map to nothing.
quint32 epollEventsOf(short pollEvents)
{
    quint32 events = 0;
    if (pollEvents & POLLIN)
        events |= EPOLLIN;
    if (pollEvents & POLLOUT)
        events |= EPOLLOUT;
    if (pollEvents & POLLPRI)
        events |= EPOLLPRI;
    if (pollEvents & POLLHUP)
        events |= EPOLLHUP;
    if (pollEvents & POLLERR)
        events |= EPOLLERR;
    return events;
}

} // namespace epoll_event_dispatcher_impl

EpollEventDispatcher::EpollEventDispatcher(QObject *parent)
    : QAbstractEventDispatcher(parent)
{
    // A failure here is not fatal: the dispatcher runs degraded and each processEvents retries.
    ensureDescriptors();
}

bool EpollEventDispatcher::ensureDescriptors()
{
    if (m_epollFd >= 0 && m_wakeUpFd.load(std::memory_order_relaxed) >= 0) {
        return true;
    }
    int failure = 0;
    if (m_epollFd < 0) {
        m_epollFd = epoll_create1(EPOLL_CLOEXEC);
        if (m_epollFd < 0) {
            failure = errno;
        } else {
            // Notifiers registered meanwhile were only noted.
            for (auto it = m_sockets.begin(); it != m_sockets.end(); ++it) {
                // Zero means "not in the kernel set", so updateEpoll uses EPOLL_CTL_ADD for each
                // descriptor in the new epoll.
                it->events = 0;
            }
            // The keys are copied first because updateEpoll can remove an entry from m_sockets,
            // which would break a live iteration.
            const QList<int> fds = m_sockets.keys();
            for (int fd : fds) {
                updateEpoll(fd, m_sockets[fd]);
            }
        }
    }
    // Made once epoll exists and published only once watched: other threads
    // write to it, so it never names a descriptor that is not ours.
    if (m_wakeUpFd.load(std::memory_order_relaxed) < 0 && m_epollFd >= 0) {
        // Non-blocking, so drainWakeUps stops when the counter is empty instead of blocking the
        // loop.
        const int wakeUpFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = wakeUpFd;
        if (wakeUpFd < 0) {
            failure = errno;
        } else if (epoll_ctl(m_epollFd, EPOLL_CTL_ADD, wakeUpFd, &event) != 0) {
            failure = errno;
            ::close(wakeUpFd);
        } else {
            // This release store pairs with the acquire load in wakeUp, so a writer on another
            // thread sees the number only after it is in the epoll set.
            m_wakeUpFd.store(wakeUpFd, std::memory_order_release);
        }
    }
    const bool complete = m_epollFd >= 0 && m_wakeUpFd.load(std::memory_order_relaxed) >= 0;
    // m_degraded makes the warning appear once per loss and the info once per recovery, not on
    // every turn.
    if (!complete && !m_degraded) {
        m_degraded = true;
        qWarning("EpollEventDispatcher: cannot create its epoll or eventfd descriptor (%s); it polls its sockets "
                 "and wakes every %d ms until it can",
                 std::strerror(failure), epoll_event_dispatcher_impl::kMaxWaitWithoutWakeUpMs);
    } else if (complete && m_degraded) {
        m_degraded = false;
        qInfo("EpollEventDispatcher: its descriptors are made; it waits on epoll again");
    }
    return complete;
}

EpollEventDispatcher::~EpollEventDispatcher()
{
    if (m_wakeUpFd >= 0) {
        ::close(m_wakeUpFd.load());
    }
    if (m_epollFd >= 0) {
        ::close(m_epollFd);
    }
}

qint64 EpollEventDispatcher::nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Truncates: 2 s plus 1.9 ms reads as 2001.
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

qint64 EpollEventDispatcher::nowMsRoundedUp()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Rounds up: 2 s plus 1 ns reads as 2001, so a deadline counted from here is never early.
    return qint64(ts.tv_sec) * 1000 + (ts.tv_nsec + 999999) / 1000000;
}

bool EpollEventDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    // An interrupt() from here on keeps this turn from sleeping, either through canWait below or
    // through the eventfd write.
    m_interrupt.store(false, std::memory_order_relaxed);
    emit awake();
    QCoreApplication::sendPostedEvents();

    const bool includeTimers = !(flags & QEventLoop::X11ExcludeTimers);
    const bool includeSockets = !(flags & QEventLoop::ExcludeSocketNotifiers);
    // Without waiting, the timeout stays 0 and the epoll or poll call only checks what is ready.
    const bool canWait = (flags & QEventLoop::WaitForMoreEvents) && !m_interrupt.load(std::memory_order_relaxed);

    ensureDescriptors();
    int timeout = 0;
    if (canWait) {
        // With timers excluded, nothing bounds the wait except the cap below.
        timeout = includeTimers ? timeToNextTimer() : -1;
        // For example, a timer due in 40 ms with no eventfd gives a 5 ms wait, so posted events
        // from other threads are seen within about 5 ms.
        if (m_wakeUpFd < 0 && (timeout < 0 || timeout > epoll_event_dispatcher_impl::kMaxWaitWithoutWakeUpMs)) {
            timeout = epoll_event_dispatcher_impl::kMaxWaitWithoutWakeUpMs;
        }
        emit aboutToBlock();
    }

    epoll_event events[epoll_event_dispatcher_impl::kMaxEventsPerWait];
    int count = m_epollFd >= 0
        ? epoll_wait(m_epollFd, events, epoll_event_dispatcher_impl::kMaxEventsPerWait, timeout)
        : pollSockets(events, epoll_event_dispatcher_impl::kMaxEventsPerWait, timeout);
    // EINTR is a signal, not an error; the count is reset so that no entries of the array are
    // read.
    if (count < 0) {
        if (errno != EINTR) {
            qWarning("EpollEventDispatcher: waiting for events failed: %s", std::strerror(errno));
        }
        count = 0;
    }
    if (canWait) {
        emit awake();
    }

    int processed = 0;
    // The wake-up descriptor counts as an event: posted events go out at the
    // start of the next turn.
    for (int i = 0; i < count; ++i) {
        // While there is no eventfd, m_wakeUpFd is negative and matches no descriptor.
        if (events[i].data.fd == m_wakeUpFd) {
            drainWakeUps();
            ++processed;
        }
    }
    if (includeSockets) {
        processed += activateSocketNotifiers(events, count);
    }
    if (includeTimers) {
        processed += activateTimers();
    }
    // True when any wake-up, notifier or timer was handled in this turn.
    return processed > 0;
}

// Used only without epoll, and then the eventfd is missing too, so the timeout is 0 or at most
// kMaxWaitWithoutWakeUpMs. The pollfd list is rebuilt on each call and holds only descriptors that
// have a notifier.
int EpollEventDispatcher::pollSockets(epoll_event *events, int maxEvents, int timeoutMs)
{
    std::vector<pollfd> fds;
    fds.reserve(size_t(m_sockets.size()));
    for (auto it = m_sockets.constBegin(); it != m_sockets.constEnd(); ++it) {
        short wanted = 0;
        if (it->read) {
            wanted |= POLLIN;
        }
        if (it->write) {
            wanted |= POLLOUT;
        }
        if (it->exception) {
            wanted |= POLLPRI;
        }
        if (wanted != 0) {
            fds.push_back(pollfd{it.key(), wanted, 0});
        }
    }
    const int ready = ::poll(fds.data(), nfds_t(fds.size()), timeoutMs);
    if (ready <= 0) {
        return ready;
    }
    int count = 0;
    for (const pollfd &fd : fds) {
        // A descriptor closed behind its notifier's back (POLLNVAL) is left
        // out, as epoll drops it.
        const quint32 ready = epoll_event_dispatcher_impl::epollEventsOf(fd.revents);
        // Ready descriptors beyond maxEvents are skipped; poll reports them again next turn while
        // they stay ready.
        if (ready == 0 || count == maxEvents) {
            continue;
        }
        events[count].events = ready;
        events[count].data.fd = fd.fd;
        ++count;
    }
    return count;
}

void EpollEventDispatcher::drainWakeUps()
{
    quint64 value = 0;
    // Reads until the non-blocking read fails; one read already resets the counter.
    while (::read(m_wakeUpFd, &value, sizeof(value)) == sizeof(value)) {
    }
}

int EpollEventDispatcher::activateSocketNotifiers(const epoll_event *events, int count)
{
    int activated = 0;
    // One SockAct event is reused for every notifier in this turn.
    QEvent event(QEvent::SockAct);
    for (int i = 0; i < count; ++i) {
        const int fd = events[i].data.fd;
        const quint32 ready = events[i].events;
        if (fd == m_wakeUpFd) {
            continue;
        }
        // Each notifier is looked up again right before its activation: an
        // earlier handler may have disabled or deleted it.
        const bool readable = ready & (EPOLLIN | EPOLLHUP | EPOLLERR);
        const bool writable = ready & (EPOLLOUT | EPOLLHUP | EPOLLERR);
        const bool exceptional = ready & EPOLLPRI;
        if (readable) {
            auto it = m_sockets.constFind(fd);
            if (it != m_sockets.constEnd() && it->read) {
                QCoreApplication::sendEvent(it->read, &event);
                ++activated;
            }
        }
        if (writable) {
            auto it = m_sockets.constFind(fd);
            if (it != m_sockets.constEnd() && it->write) {
                QCoreApplication::sendEvent(it->write, &event);
                ++activated;
            }
        }
        if (exceptional) {
            auto it = m_sockets.constFind(fd);
            if (it != m_sockets.constEnd() && it->exception) {
                QCoreApplication::sendEvent(it->exception, &event);
                ++activated;
            }
        }
    }
    return activated;
}

void EpollEventDispatcher::updateEpoll(int fd, SocketEntry &entry)
{
    // entry.events holds what the kernel set has for fd; zero means it is not registered.
    quint32 wanted = 0;
    if (entry.read) {
        wanted |= EPOLLIN;
    }
    if (entry.write) {
        wanted |= EPOLLOUT;
    }
    if (entry.exception) {
        wanted |= EPOLLPRI;
    }
    if (wanted == 0) {
        // The descriptor may be closed already, which removed it from the set.
        if (m_epollFd >= 0) {
            epoll_ctl(m_epollFd, EPOLL_CTL_DEL, fd, nullptr);
        }
        // This removal leaves the caller's entry reference dangling, so both callers call
        // updateEpoll last.
        m_sockets.remove(fd);
        return;
    }
    if (m_epollFd < 0) {
        // Watched by poll() until the epoll descriptor exists.
        return;
    }
    epoll_event event{};
    event.events = wanted;
    event.data.fd = fd;
    // Example: the first notifier on a descriptor gets ADD; adding a write notifier to a watched
    // descriptor gets MOD.
    int op = entry.events ? EPOLL_CTL_MOD : EPOLL_CTL_ADD;
    int result = epoll_ctl(m_epollFd, op, fd, &event);
    // A descriptor closed and reopened under the same number behind our back
    // is gone from the kernel's set, or still there when a duplicate keeps it open.
    if (result != 0 && op == EPOLL_CTL_MOD && errno == ENOENT) {
        result = epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &event);
    } else if (result != 0 && op == EPOLL_CTL_ADD && errno == EEXIST) {
        result = epoll_ctl(m_epollFd, EPOLL_CTL_MOD, fd, &event);
    }
    if (result != 0) {
        qWarning("EpollEventDispatcher: cannot watch socket %d: %s", fd, std::strerror(errno));
    }
    entry.events = wanted;
}

void EpollEventDispatcher::registerSocketNotifier(QSocketNotifier *notifier)
{
    const int fd = int(notifier->socket());
    if (fd < 0) {
        qWarning("EpollEventDispatcher: invalid socket descriptor %d", fd);
        return;
    }
    // operator[] creates an empty entry for a new descriptor.
    SocketEntry &entry = m_sockets[fd];
    QSocketNotifier **slot = nullptr;
    switch (notifier->type()) {
    case QSocketNotifier::Read:
        slot = &entry.read;
        break;
    case QSocketNotifier::Write:
        slot = &entry.write;
        break;
    case QSocketNotifier::Exception:
        slot = &entry.exception;
        break;
    }
    // A second notifier of the same type replaces the first, which then receives nothing.
    if (*slot && *slot != notifier) {
        qWarning("EpollEventDispatcher: multiple socket notifiers of one type for socket %d", fd);
    }
    *slot = notifier;
    updateEpoll(fd, entry);
}

void EpollEventDispatcher::unregisterSocketNotifier(QSocketNotifier *notifier)
{
    const int fd = int(notifier->socket());
    auto it = m_sockets.find(fd);
    if (it == m_sockets.end()) {
        return;
    }
    bool changed = false;
    // The notifier is matched by pointer, so a notifier never registered for this descriptor
    // changes nothing.
    for (QSocketNotifier **slot : {&it->read, &it->write, &it->exception}) {
        if (*slot == notifier) {
            *slot = nullptr;
            changed = true;
        }
    }
    if (changed) {
        updateEpoll(fd, *it);
    }
}

void EpollEventDispatcher::scheduleTimer(TimerEntry &timer, qint64 expiry)
{
    // A zero sequence marks a timer that is not yet in m_timerOrder.
    if (timer.key.second != 0) {
        m_timerOrder.erase(timer.key);
    }
    // The sequence breaks ties: timers with the same deadline fire in the order they were
    // scheduled.
    timer.key = TimerKey(expiry, ++m_timerSequence);
    m_timerOrder.emplace(timer.key, timer.id);
}

void EpollEventDispatcher::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject *object)
{
    if (timerId < 1 || interval < 0 || !object) {
        qWarning("EpollEventDispatcher::registerTimer: invalid arguments");
        return;
    }
    // Registering an id again replaces its old entry and deadline.
    unregisterTimer(timerId);
    TimerEntry &timer = m_timers[timerId];
    timer.id = timerId;
    timer.interval = interval;
    timer.type = timerType;
    timer.object = object;
    // Deadlines are whole milliseconds; counting from the next one keeps a
    // timer from firing up to a millisecond before its interval has passed.
    scheduleTimer(timer, nowMsRoundedUp() + interval);
}

bool EpollEventDispatcher::unregisterTimer(int timerId)
{
    auto it = m_timers.find(timerId);
    if (it == m_timers.end()) {
        return false;
    }
    m_timerOrder.erase(it->key);
    m_timers.erase(it);
    return true;
}

bool EpollEventDispatcher::unregisterTimers(QObject *object)
{
    bool removed = false;
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->object == object) {
            m_timerOrder.erase(it->key);
            it = m_timers.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

QList<QAbstractEventDispatcher::TimerInfo> EpollEventDispatcher::registeredTimers(QObject *object) const
{
    QList<TimerInfo> result;
    for (const TimerEntry &timer : m_timers) {
        if (timer.object == object) {
            // The interval is narrowed to int for TimerInfo.
            result.append(TimerInfo(timer.id, int(timer.interval), timer.type));
        }
    }
    return result;
}

int EpollEventDispatcher::remainingTime(int timerId)
{
    auto it = m_timers.constFind(timerId);
    if (it == m_timers.constEnd()) {
        return -1;
    }
    // An overdue timer reports 0, never a negative value.
    return int(qMax<qint64>(0, it->key.first - nowMs()));
}

int EpollEventDispatcher::timeToNextTimer() const
{
    // The first entry not in its own timer event gives the wait. For example, a timer due in 30 ms
    // behind one that is running yields 30.
    for (const auto &[key, id] : m_timerOrder) {
        // A timer whose event is still being delivered (a nested loop runs in
        // its handler) cannot fire and must not keep the loop from sleeping.
        auto it = m_timers.constFind(id);
        if (it != m_timers.constEnd() && it->inTimerEvent) {
            continue;
        }
        const qint64 wait = key.first - nowMs();
        // Clamped so that an overdue timer means "do not sleep" and a very distant one fits an int
        // timeout.
        return int(qBound(qint64(0), wait, qint64(std::numeric_limits<int>::max())));
    }
    return -1;
}

int EpollEventDispatcher::activateTimers()
{
    if (m_timerOrder.empty()) {
        return 0;
    }
    const qint64 now = nowMs();
    // Every timer due now fires once in this turn; one started or restarted by
    // a handler waits for the next turn.
    QVarLengthArray<int, 32> due;
    // Ids are collected first because handlers can add, remove or reschedule timers while this
    // loop runs.
    for (auto it = m_timerOrder.begin(); it != m_timerOrder.end() && it->first.first <= now; ++it) {
        due.append(it->second);
    }
    int activated = 0;
    for (int timerId : due) {
        auto it = m_timers.find(timerId);
        // Skips a timer that was removed, is still running in a nested loop, or was pushed later
        // by an earlier handler in this turn.
        if (it == m_timers.end() || it->inTimerEvent || it->key.first > now) {
            continue;
        }
        // Missed ticks are not caught up. With interval 100 and deadline 1000, a turn at 1030 sets
        // 1100, but a turn at 1250 sets 1350 and fires only once.
        qint64 next = it->key.first + it->interval;
        if (next <= now) {
            next = now + it->interval;
        }
        // Rescheduled before delivery, so a handler that kills or restarts the timer works on its
        // current entry.
        scheduleTimer(*it, next);
        it->inTimerEvent = true;
        QObject *object = it->object;
        QTimerEvent event(timerId);
        QCoreApplication::sendEvent(object, &event);
        ++activated;
        // Looked up again because the handler may have unregistered the timer, which would
        // invalidate the iterator.
        it = m_timers.find(timerId);
        if (it != m_timers.end()) {
            it->inTimerEvent = false;
        }
    }
    return activated;
}

// Called from any thread; it touches only the atomic descriptor and the kernel counter.
void EpollEventDispatcher::wakeUp()
{
    // Without the eventfd (only while descriptors are short) the waits are
    // short instead.
    const int wakeUpFd = m_wakeUpFd.load(std::memory_order_acquire);
    if (wakeUpFd < 0) {
        return;
    }
    const quint64 one = 1;
    // A full counter (never in practice) still leaves the descriptor readable.
    [[maybe_unused]] const ssize_t written = ::write(wakeUpFd, &one, sizeof(one));
}

void EpollEventDispatcher::interrupt()
{
    // Relaxed is enough: the eventfd write that follows is what ends a wait already in progress.
    m_interrupt.store(true, std::memory_order_relaxed);
    wakeUp();
}
