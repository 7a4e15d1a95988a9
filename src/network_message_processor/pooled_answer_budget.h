#pragma once

#include <QtCore/QtGlobal>

#include <atomic>
#include <memory>

// Large answers (a window of long texts, a web page of them) are built on the
// global thread pool, so that writing megabytes never holds the main thread.
// While one waits for the pool it holds its records and, once built, its
// bytes: the answers on the pool together are bounded here, each counted by
// the code units of its texts (a few times that in memory, while it is
// built). An answer that would pass the bound is built where it was asked, as
// a small one is, so the pool never holds more than the bound, however many
// clients ask.
//
// Thread-safe.
class PooledAnswerBudget
{
public:
    // Answers with fewer bytes of text are built in place: cheaper than the
    // trip to the pool and back.
    static constexpr qint64 kMinPooledBytes = 256 * 1024;
    // Two of the largest windows (a compressed one reads 16 MiB of texts and
    // one message more), or five web pages of 8 MiB.
    static constexpr qint64 kMaxBytes = 48 * 1024 * 1024;

    // What one answer takes of the budget, given back when the last copy goes.
    class Share
    {
    public:
        explicit Share(qint64 bytes) : m_bytes(bytes) { }
        Share(const Share &) = delete;
        Share &operator=(const Share &) = delete;
        ~Share();

    private:
        const qint64 m_bytes;
    };

    PooledAnswerBudget() = delete;

    // A share of bytes for an answer going to the pool; null when the answer
    // is too small to go there or the budget is spent: build it in place.
    static std::shared_ptr<Share> take(qint64 bytes);

    // The bytes taken and not yet given back.
    static qint64 takenBytes();

private:
    static std::atomic<qint64> s_takenBytes;
};
