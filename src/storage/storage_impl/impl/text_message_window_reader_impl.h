#pragma once

#include "storage/storage_interface/text_message_window_reader.h"

#include <QtCore/QByteArray>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class SQLiteBinder;
struct sqlite3;

namespace storage_impl {

// The storage's window reader. It reads over the storage's own connection,
// which is opened serialized: SQLite takes the connection's lock for each
// step, so the storage's thread waits at most one row's read for it, and a
// read sees the uncommitted writes of the pass as that thread does. Each read
// prepares a statement of its own and finalizes it before it returns.
//
// close() (the storage's thread, before the connection closes) makes every
// later read fail and waits for the running ones.
class TextMessageWindowReaderImpl : public TextMessageWindowReader
{
public:
    // Whether this SQLite lets threads share a connection at all.
    static bool isSupported();

    explicit TextMessageWindowReaderImpl(sqlite3 *connection);
    ~TextMessageWindowReaderImpl() override;

    TextMessageSet selectLatestTextMessagesInRoom(qint64 roomId, qint64 afterTextMessageId, int limit,
                                                  TextMessageWindowBudget budget) const override;
    TextMessageSet selectPreviousTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId,
                                                    int limit, TextMessageWindowBudget budget) const override;
    TextMessageSet selectNextTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId,
                                                int limit, TextMessageWindowBudget budget) const override;
    quint64 undoneWriteCount() const override;

    // The storage's thread, after a rollback to a savepoint.
    void noteUndoneWrites();
    void close();

private:
    using Bind = std::function<void(SQLiteBinder &)>;
    TextMessageSet read(const char *sql, const Bind &bind, bool descending, TextMessageWindowBudget budget,
                        const char *whereName) const;

    sqlite3 *const m_connection;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_finished;
    mutable int m_running = 0;
    bool m_isClosed = false;
    std::atomic<quint64> m_undoneWriteCount{0};
};

} // namespace storage_impl
