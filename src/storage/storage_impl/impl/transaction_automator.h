#pragma once

#include "storage/storage_impl/sqlite/sqlite_result_code.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>

#include <array>

class SQLiteDatabase;
struct sqlite3_stmt;

namespace storage_impl {

// Groups the writes of one pass of the Qt event loop into one transaction.
//
// The prepared statement pool calls ensureTransaction() before handing out
// any statement that is not a plain "SELECT ". The first such call of a pass
// runs "BEGIN TRANSACTION" and queues the commit to the event loop; when the
// event loop regains control, "COMMIT" runs before anything else it has to
// do, with no timer in between (a timer's deadline is rounded up to whole
// milliseconds, and every answer held for the commit would wait for it).
// Every write made while one event is handled therefore lands in the file
// with one commit, and a pass that only reads runs neither BEGIN nor COMMIT.
// The owning thread must run a Qt event loop, or transactions are committed
// only by the destructor.
//
// Savepoints: setSavepoint() marks a point inside the pass's transaction;
// rollbackToSavepoint() undoes the writes made since the mark,
// releaseSavepoint() keeps them. Either removes the mark and every mark set
// after it. An operation that writes several rows marks a point first and
// rolls back to it when it fails, so the pass's commit does not store half
// of it. A mark set while no transaction is open opens none: it waits for
// the first write, which begins the transaction and sets the mark before it
// writes, so an operation that turns out to only read leaves no transaction
// behind (and nothing held for its commit). Marks do not outlive the
// transaction: the commit removes them.
//
// Failures never leave the connection stuck: a failed BEGIN, COMMIT,
// ROLLBACK TO or RELEASE is logged at critical level, the open transaction is
// rolled back, and the next write begins a new one. When writes that callers
// have been told succeeded are undone this way, or SQLite has rolled the
// transaction back by itself (a full disk, an I/O error), writesLost() is
// emitted so that anything mirroring those writes in memory can be dropped.
// A COMMIT that succeeds emits transactionCommitted(): whatever was held back
// until the pass's writes are durable may go out then.
//
// Used only on the thread that owns the connection.
class TransactionAutomator : public QObject
{
    Q_OBJECT

public:
    // Created without parent; the prepared statement pool owns it.
    explicit TransactionAutomator(SQLiteDatabase *database);
    // Commits an open transaction at once; a failing COMMIT is logged (and
    // writesLost() emitted), never thrown out of the destructor. Finalizes
    // the statements it keeps, so the connection can be closed after it.
    ~TransactionAutomator() override;

    // True from the BEGIN of a pass until its COMMIT (or its loss).
    bool isTransactionOpen() const { return m_isTransactionOpen; }

    // Makes sure the pass's transaction is open. If SQLite has rolled back the
    // open transaction meanwhile, reports the loss and begins a new one.
    // Throws StorageException when "BEGIN TRANSACTION" fails (after rolling
    // back whatever transaction was open on the connection).
    void ensureTransaction();

    // Commits the open transaction now; does nothing when none is open. Run by
    // the timer and by the destructor. Emits transactionCommitted() when
    // "COMMIT" succeeds. When it fails: logs, rolls back, emits writesLost()
    // and throws StorageException.
    void commitTransaction();

    // Marks a point in the pass's transaction and returns the mark's id (above
    // 0, never reused). Without an open transaction the mark waits for the
    // next write (see above). Throws StorageException when the mark cannot be
    // set; a waiting mark that cannot be set fails the write that sets it.
    qint64 setSavepoint();

    // Undoes every write made since the mark and removes it together with the
    // marks set after it; the transaction stays open. Throws StorageException
    // when SQLite refuses, after rolling back the whole transaction (and
    // emitting writesLost()). A mark that is no longer open (its transaction
    // was committed or lost) is logged at critical level and ignored.
    void rollbackToSavepoint(qint64 savepointId);

    // Keeps the writes made since the mark and removes it together with the
    // marks set after it; they are committed with the pass. Failures as for
    // rollbackToSavepoint().
    void releaseSavepoint(qint64 savepointId);

    // If SQLite has ended the pass's transaction by itself (some failed writes
    // do: a full disk, an I/O error), logs and reports the loss through
    // writesLost(), forgets the transaction and returns true; the next write
    // begins a new one. Otherwise returns false. Every entry point above
    // checks this itself; a caller whose write failed may call it to have the
    // loss reported at once instead of at the end of the pass.
    bool reportLostTransaction();

signals:
    // The pass's transaction was committed: its writes are in the file.
    void transactionCommitted();
    // Writes already made in the pass's transaction were undone in the
    // database; reason is SQLite's text of the failure or a description.
    void writesLost(const QString &reason);

private:
    void onCommitQueued();
    // Sets the waiting marks once the transaction is open.
    void setWaitingSavepoints();
    // Removes a waiting mark and the newer ones; false when it is not waiting.
    bool removeWaitingSavepoint(qint64 savepointId);
    // Ends the open transaction without committing it: ROLLBACK when the
    // connection is still in a transaction; forgets the transaction and its
    // marks. Returns true when SQLite had a transaction to roll back.
    bool rollBackOpenTransaction();

    enum class SavepointCommand { Set, Release, RollbackTo };
    // Runs the command on the mark at this nesting depth (0 outermost) and
    // returns SQLite's result, as exec would. A mark is named by its depth:
    // the open marks are a stack, so the name is unique among them, and the
    // statements of the common depths are kept prepared instead of parsing
    // the text on every operation.
    SQLiteResultCode runSavepointCommand(SavepointCommand command, qsizetype depth);
    static QByteArray savepointSql(SavepointCommand command, qsizetype depth);

    SQLiteDatabase *m_database;
    bool m_isTransactionOpen = false;
    bool m_isCommitQueued = false;
    QList<qint64> m_openSavepointIds; // innermost last
    // Marks set while no transaction was open and nothing has been written
    // since; always newer than the open ones. Innermost last.
    QList<qint64> m_waitingSavepointIds;
    qint64 m_lastSavepointId = 0;
    // Per depth, per command; null until first used.
    static constexpr qsizetype kPreparedDepths = 8;
    std::array<std::array<sqlite3_stmt *, 3>, kPreparedDepths> m_savepointStatements{};
};

} // namespace storage_impl
