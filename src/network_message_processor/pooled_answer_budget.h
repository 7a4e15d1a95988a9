#pragma once

#include <QtCore/QtGlobal>

#include <atomic>
#include <functional>
#include <memory>

class QObject;

// Large answers (a window of long texts, a web page of them) are built on the
// global thread pool, so that writing megabytes never holds the main thread.
// While one waits for the pool it holds its records and, once built, its
// bytes: the answers on the pool together are bounded here, each counted by
// the bytes the process holds for it (its records as read, their byte forms,
// the plain and the compressed answer). An answer that would pass the bound
// waits its turn (wait()), in the order asked, or is built where it was
// asked; one larger than the whole bound goes alone.
//
// Thread-safe, but for wait() and forget(), which are for the main thread.
class PooledAnswerBudget
{
public:
    // Answers holding fewer bytes are built in place: cheaper than the trip
    // to the pool and back.
    static constexpr qint64 kMinPooledBytes = 256 * 1024;
    // About one of the largest compressed windows (16 MiB of texts held as
    // read, written, and answered plainly and compressed), or several
    // smaller answers.
    static constexpr qint64 kMaxBytes = 64 * 1024 * 1024;

    // What one answer takes of the budget, given back when the last copy goes.
    class Share
    {
    public:
        explicit Share(qint64 bytes) : m_bytes(bytes) { }
        Share(const Share &) = delete;
        Share &operator=(const Share &) = delete;
        ~Share();

        qint64 bytes() const { return m_bytes; }

    private:
        const qint64 m_bytes;
    };
    using Granted = std::function<void(std::shared_ptr<Share>)>;

    PooledAnswerBudget() = delete;

    // A share of bytes for an answer going to the pool; null when the answer
    // is too small to go there or the budget has no room for it now.
    static std::shared_ptr<Share> take(qint64 bytes);
    // The same, and null too while others wait for theirs: for an answer
    // that waits its turn when it gets nothing.
    static std::shared_ptr<Share> takeInTurn(qint64 bytes);
    // Queues a request for a share of bytes: granted runs (queued, on the main
    // thread, while context lives) with the share once the budget has room
    // for it and those asked before have theirs.
    static void wait(QObject *context, qint64 bytes, Granted granted);
    // Drops the requests of context (which goes), so that they hold nobody up.
    static void forget(const QObject *context);
    // A share taken whatever the bound: for an answer that had its turn and
    // grew meanwhile (the room changed before it was read again).
    static std::shared_ptr<Share> takeAnyway(qint64 bytes);

    // The bytes taken and not yet given back.
    static qint64 takenBytes();
    // Requests waiting for a share.
    static int waitingCount();

private:
    // Takes bytes when the bound allows them.
    static bool tryTake(qint64 bytes);
    // Grants the waiting requests that fit now, in order. Main thread.
    static void grantWaiting();

    static std::atomic<qint64> s_takenBytes;
    static std::atomic<int> s_waitingCount;
};
