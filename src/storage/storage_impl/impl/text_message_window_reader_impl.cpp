#include "storage/storage_impl/impl/text_message_window_reader_impl.h"

#include "persistent_data_entities/text_message/text_message_set.h"
#include "storage/storage_impl/impl/text_message_dao_impl.h"
#include "storage/storage_impl/impl/text_message_window_sql.h"
#include "storage/storage_impl/sqlite/sqlite_binder.h"
#include "storage/storage_impl/sqlite/sqlite_result_code.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"
#include "storage/storage_interface/impl/storage_failure.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QString>

#include <sqlite3.h>

namespace storage_impl {

using text_message_window_sql::pageLimit;

bool TextMessageWindowReaderImpl::isSupported()
{
    return sqlite3_threadsafe() != 0;
}

TextMessageWindowReaderImpl::TextMessageWindowReaderImpl(sqlite3 *connection) : m_connection(connection)
{
}

TextMessageWindowReaderImpl::~TextMessageWindowReaderImpl()
{
    close();
}

TextMessageSet TextMessageWindowReaderImpl::selectLatestTextMessagesInRoom(qint64 roomId, qint64 afterTextMessageId,
                                                                           int limit,
                                                                           TextMessageWindowBudget budget) const
{
    return read(
        text_message_window_sql::kLatest,
        [&](SQLiteBinder &binder) { binder << roomId << afterTextMessageId << pageLimit(limit); }, true, budget,
        "storage_impl::TextMessageWindowReaderImpl::selectLatestTextMessagesInRoom");
}

TextMessageSet TextMessageWindowReaderImpl::selectPreviousTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId,
                                                                             qint64 textMessageId, int limit,
                                                                             TextMessageWindowBudget budget) const
{
    return read(
        text_message_window_sql::kPrevious,
        [&](SQLiteBinder &binder) { binder << textMessageId << roomId << parentTextMessageId << pageLimit(limit); },
        true, budget, "storage_impl::TextMessageWindowReaderImpl::selectPreviousTextMessagesInRoom");
}

TextMessageSet TextMessageWindowReaderImpl::selectNextTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId,
                                                                         qint64 textMessageId, int limit,
                                                                         TextMessageWindowBudget budget) const
{
    return read(
        text_message_window_sql::kNext,
        [&](SQLiteBinder &binder) { binder << textMessageId << roomId << parentTextMessageId << pageLimit(limit); },
        false, budget, "storage_impl::TextMessageWindowReaderImpl::selectNextTextMessagesInRoom");
}

quint64 TextMessageWindowReaderImpl::undoneWriteCount() const
{
    return m_undoneWriteCount.load();
}

void TextMessageWindowReaderImpl::noteUndoneWrites()
{
    ++m_undoneWriteCount;
}

void TextMessageWindowReaderImpl::close()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_isClosed = true;
    m_finished.wait(lock, [this] { return m_running == 0; });
}

TextMessageSet TextMessageWindowReaderImpl::read(const char *sql, const Bind &bind, bool descending,
                                                 TextMessageWindowBudget budget, const char *whereName) const
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_isClosed)
            throwStorageException(whereName, QStringLiteral("The storage is closed."));
        ++m_running;
    }
    const auto finished = qScopeGuard([this] {
        const std::lock_guard<std::mutex> lock(m_mutex);
        --m_running;
        m_finished.notify_all();
    });
    // Not through SQLiteDatabase: its last-result member belongs to the
    // storage's thread.
    sqlite3_stmt *handle = nullptr;
    const int code = sqlite3_prepare_v2(m_connection, sql, -1, &handle, nullptr);
    SQLiteStatement statement(handle, SQLiteResultCode(code));
    const auto finalizer = qScopeGuard([&statement] { statement.finalize(); });
    SQLiteBinder binder(&statement);
    bind(binder);
    return TextMessageDaoImpl::selectWindow(&statement, descending, budget, whereName);
}

} // namespace storage_impl
