#include "qtaux/qtaux_core/timers/green_timer_context.h"

#include "qtaux/qtaux_core/timers/green_timer.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <chrono>
#include <limits>

namespace {

// Contexts by thread. Shared by every thread that uses green timers, so it is
// guarded by its mutex. Deliberately never destroyed: the main thread's context
// stays until the process ends.
struct ContextRegistry
{
    QMutex mutex;
    QHash<QThread *, GreenTimerContext *> contexts;
};

ContextRegistry &registry()
{
    static ContextRegistry *instance = new ContextRegistry;
    return *instance;
}

// Per-thread shortcut to the registry's entry for the calling thread.
thread_local GreenTimerContext *t_context = nullptr;

constexpr qint64 kHalfTickMs = 25;

} // namespace

GreenTimerContext *GreenTimerContext::current()
{
    if (t_context)
        return t_context;

    QThread *thread = QThread::currentThread();
    ContextRegistry &reg = registry();
    QMutexLocker locker(&reg.mutex);
    GreenTimerContext *context = reg.contexts.value(thread);
    if (!context) {
        context = new GreenTimerContext;
        reg.contexts.insert(thread, context);
        // finished is emitted in the ending thread itself, where the context
        // lives; the deferred deletion runs before the thread is gone.
        connect(thread, &QThread::finished, context, &GreenTimerContext::onThreadFinished,
                Qt::DirectConnection);
    }
    t_context = context;
    return context;
}

GreenTimerContext *GreenTimerContext::find()
{
    return t_context;
}

qint64 GreenTimerContext::currentTimeMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

GreenTimerContext::GreenTimerContext()
    : m_tick(new QTimer(this))
{
    m_tick->setInterval(kTickIntervalMs);
    connect(m_tick, &QTimer::timeout, this, &GreenTimerContext::onTick);
    m_tick->start();
}

GreenTimerContext::~GreenTimerContext()
{
    // Timers that outlive their thread's context must not point at it.
    for (const auto &entry : m_expiryMap) {
        entry.second->m_context = nullptr;
        entry.second->m_hasEntry = false;
    }
    for (GreenTimer *timer : m_firing) {
        if (timer) {
            timer->m_context = nullptr;
            timer->m_firingIndex = -1;
        }
    }
    if (t_context == this)
        t_context = nullptr;
}

void GreenTimerContext::onThreadFinished()
{
    {
        ContextRegistry &reg = registry();
        QMutexLocker locker(&reg.mutex);
        for (auto it = reg.contexts.begin(); it != reg.contexts.end(); ++it) {
            if (it.value() == this) {
                reg.contexts.erase(it);
                break;
            }
        }
    }
    if (t_context == this)
        t_context = nullptr;
    deleteLater();
}

void GreenTimerContext::start(GreenTimer *timer, qint64 interval)
{
    cancelFiring(timer);

    const qint64 now = currentTimeMs();
    qint64 expiry;
    if (interval > std::numeric_limits<qint64>::max() - now)
        expiry = std::numeric_limits<qint64>::max();
    else if (interval < std::numeric_limits<qint64>::min() + kHalfTickMs + now)
        expiry = std::numeric_limits<qint64>::min();
    else
        expiry = interval + now - kHalfTickMs;

    const qint64 order = --m_nextOrder;
    timer->m_expiry = expiry;
    timer->m_order = order;
    // An entry that comes up no later than the new key may stay where it is.
    if (timer->m_context == this && timer->m_hasEntry
        && Key(timer->m_entryExpiry, timer->m_entryOrder) < Key(expiry, order))
        return;

    removeEntry(timer);
    m_expiryMap.emplace(Key(expiry, order), timer);
    timer->m_context = this;
    timer->m_hasEntry = true;
    timer->m_entryExpiry = expiry;
    timer->m_entryOrder = order;
}

void GreenTimerContext::stop(GreenTimer *timer)
{
    removeEntry(timer);
    cancelFiring(timer);
}

bool GreenTimerContext::contains(const GreenTimer *timer) const
{
    return timer->m_context == this && timer->m_hasEntry;
}

void GreenTimerContext::removeEntry(GreenTimer *timer)
{
    if (timer->m_context != this || !timer->m_hasEntry)
        return;
    m_expiryMap.erase(Key(timer->m_entryExpiry, timer->m_entryOrder));
    timer->m_hasEntry = false;
    if (timer->m_firingIndex < 0)
        timer->m_context = nullptr;
}

void GreenTimerContext::cancelFiring(GreenTimer *timer)
{
    if (timer->m_context != this || timer->m_firingIndex < 0)
        return;
    m_firing[size_t(timer->m_firingIndex)] = nullptr;
    timer->m_firingIndex = -1;
    if (!timer->m_hasEntry)
        timer->m_context = nullptr;
}

void GreenTimerContext::onTick()
{
    if (m_inTick)
        return;
    m_inTick = true;

    const qint64 now = currentTimeMs();
    m_firing.clear();
    while (!m_expiryMap.empty() && m_expiryMap.begin()->first.first < now) {
        const auto it = m_expiryMap.begin();
        GreenTimer *timer = it->second;
        const Key entryKey = it->first;
        m_expiryMap.erase(it);
        const Key dueKey(timer->m_expiry, timer->m_order);
        if (entryKey != dueKey) {
            // Restarted to a later time since: the entry moves there, and still
            // fires in this tick, in its turn, if that time has passed too.
            m_expiryMap.emplace(dueKey, timer);
            timer->m_entryExpiry = dueKey.first;
            timer->m_entryOrder = dueKey.second;
            continue;
        }
        timer->m_hasEntry = false;
        timer->m_firingIndex = int(m_firing.size());
        m_firing.push_back(timer);
    }

    // Slots may stop, restart or destroy timers further down the list, which
    // clears their slots; m_firing may not grow while this runs. A slot that
    // throws (a storage failure caught by the application) must not end the
    // thread's timers: the tick is left open again and the timers it had not
    // fired yet go back into the map, due at once.
    struct TickEnd
    {
        GreenTimerContext *context;
        ~TickEnd() { context->endTick(); }
    } tickEnd{this};
    for (size_t i = 0; i < m_firing.size(); ++i) {
        GreenTimer *timer = m_firing[i];
        if (!timer)
            continue;
        m_firing[i] = nullptr;
        timer->m_firingIndex = -1;
        timer->m_context = nullptr;
        timer->onTimeout();
    }
}

void GreenTimerContext::endTick()
{
    for (GreenTimer *timer : m_firing) {
        if (!timer)
            continue;
        timer->m_firingIndex = -1;
        const Key key(timer->m_expiry, timer->m_order);
        m_expiryMap.emplace(key, timer);
        timer->m_hasEntry = true;
        timer->m_entryExpiry = key.first;
        timer->m_entryOrder = key.second;
    }
    m_firing.clear();
    m_inTick = false;
}
