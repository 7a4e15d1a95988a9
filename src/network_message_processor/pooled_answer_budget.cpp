/*
 * Limits the bytes held by pooled answers with one atomic counter shared by all threads and
 * bounded by kMaxBytes. A main-thread queue holds those who wait. Destroying a Share returns its
 * bytes and, while anyone waits, posts grantWaiting to the main thread. grantWaiting grants from
 * the front and stops at the first request that does not fit, so a smaller later request never
 * overtakes it. takeInTurn refuses every caller while the queue is non-empty, which extends that
 * order to new callers.
 */
#include "network_message_processor/pooled_answer_budget.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <algorithm>
#include <deque>
#include <utility>

// Sum of the bytes of all live shares, including those from takeAnyway.
std::atomic<qint64> PooledAnswerBudget::s_takenBytes{0};
// Mirrors the queue's size so threads other than the main one can read it without touching the
// queue.
std::atomic<int> PooledAnswerBudget::s_waitingCount{0};

namespace pooled_answer_budget {

struct Waiting
{
    // Becomes null when the context is destroyed; such entries are dropped without a callback.
    QPointer<QObject> context;
    qint64 bytes = 0;
    PooledAnswerBudget::Granted granted;
};

// Main thread only.
std::deque<Waiting> &waiting()
{
    static std::deque<Waiting> waiting;
    return waiting;
}

} // namespace pooled_answer_budget

using namespace pooled_answer_budget;

PooledAnswerBudget::Share::~Share()
{
    // The bytes are released before the check, so the grantWaiting posted here already sees the
    // room.
    s_takenBytes.fetch_sub(m_bytes);
    // The last share may go on a pool thread: the waiting are granted on the
    // main thread.
    if (s_waitingCount.load() > 0) {
        if (QCoreApplication *application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, &PooledAnswerBudget::grantWaiting, Qt::QueuedConnection);
    }
}

std::shared_ptr<PooledAnswerBudget::Share> PooledAnswerBudget::take(qint64 bytes)
{
    // Below kMinPooledBytes no share is handed out, whatever the budget holds.
    if (bytes < kMinPooledBytes || !tryTake(bytes))
        return nullptr;
    return std::make_shared<Share>(bytes);
}

std::shared_ptr<PooledAnswerBudget::Share> PooledAnswerBudget::takeInTurn(qint64 bytes)
{
    return s_waitingCount.load() > 0 ? nullptr : take(bytes);
}

void PooledAnswerBudget::wait(QObject *context, qint64 bytes, Granted granted)
{
    waiting().push_back({context, bytes, std::move(granted)});
    s_waitingCount.store(int(waiting().size()));
    if (QCoreApplication *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, &PooledAnswerBudget::grantWaiting, Qt::QueuedConnection);
}

void PooledAnswerBudget::forget(const QObject *context)
{
    std::deque<Waiting> &list = waiting();
    // Also drops entries whose context is already gone.
    const auto gone = std::remove_if(list.begin(), list.end(), [context](const Waiting &request) {
        return !request.context || request.context == context;
    });
    if (gone == list.end())
        return;
    list.erase(gone, list.end());
    s_waitingCount.store(int(list.size()));
    // Those behind may fit now.
    if (QCoreApplication *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, &PooledAnswerBudget::grantWaiting, Qt::QueuedConnection);
}

qint64 PooledAnswerBudget::takenBytes()
{
    return s_takenBytes.load();
}

int PooledAnswerBudget::waitingCount()
{
    return s_waitingCount.load();
}

std::shared_ptr<PooledAnswerBudget::Share> PooledAnswerBudget::takeAnyway(qint64 bytes)
{
    // Bypasses the bound, so the counter may exceed kMaxBytes until the share dies.
    s_takenBytes.fetch_add(bytes);
    return std::make_shared<Share>(bytes);
}

bool PooledAnswerBudget::tryTake(qint64 bytes)
{
    qint64 taken = s_takenBytes.load();
    do {
        // An answer larger than the whole bound goes alone.
        if (taken > 0 && bytes > kMaxBytes - taken)
            return false;
    } while (!s_takenBytes.compare_exchange_weak(taken, taken + bytes));
    return true;
}

void PooledAnswerBudget::grantWaiting()
{
    while (!waiting().empty()) {
        Waiting &next = waiting().front();
        // Entries whose context is gone are popped without taking bytes.
        if (next.context && !tryTake(next.bytes))
            return;
        // The entry leaves the queue before its callback runs, so a callback that calls wait or
        // forget finds the queue consistent.
        Waiting granted = std::move(next);
        waiting().pop_front();
        s_waitingCount.store(int(waiting().size()));
        if (granted.context)
            granted.granted(std::make_shared<Share>(granted.bytes));
    }
}
