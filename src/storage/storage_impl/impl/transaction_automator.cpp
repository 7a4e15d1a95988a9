#include "storage/storage_impl/impl/transaction_automator.h"

#include "storage/storage_interface/impl/storage_failure.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"
#include "storage/storage_interface/storage_exception.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QMetaObject>

#include <sqlite3.h>

namespace storage_impl {

namespace {

const QString lostByRollbackText = QStringLiteral("The transaction was rolled back by SQLite");

} // namespace

TransactionAutomator::TransactionAutomator(SQLiteDatabase *database)
    : m_database(database)
{
}

TransactionAutomator::~TransactionAutomator()
{
    if (m_isTransactionOpen) {
        try {
            commitTransaction();
        } catch (const StorageException &) {
            // Logged, rolled back and reported by commitTransaction().
        }
    }
    for (auto &statements : m_savepointStatements) {
        for (sqlite3_stmt *statement : statements)
            sqlite3_finalize(statement);
    }
}

void TransactionAutomator::ensureTransaction()
{
    if (m_isTransactionOpen && !reportLostTransaction()) {
        setWaitingSavepoints();
        return;
    }
    const SQLiteResultCode code = m_database->exec(QByteArrayLiteral("BEGIN TRANSACTION"));
    if (code.isError()) {
        const QString text = code.errorText();
        logCritical(text);
        // BEGIN fails when the connection is already inside a transaction
        // begun behind the automator's back; that one must not linger.
        if (rollBackOpenTransaction())
            emit writesLost(text);
        throwStorageException("storage_impl::TransactionAutomator::ensureTransaction", text);
    }
    m_isTransactionOpen = true;
    if (!m_isCommitQueued) {
        // A queued call, not a zero-delay timer: it runs as soon as the event
        // loop is back, where a timer would wait for the next whole millisecond.
        m_isCommitQueued = true;
        QMetaObject::invokeMethod(this, &TransactionAutomator::onCommitQueued, Qt::QueuedConnection);
    }
    setWaitingSavepoints();
}

void TransactionAutomator::setWaitingSavepoints()
{
    while (!m_waitingSavepointIds.isEmpty()) {
        const qint64 savepointId = m_waitingSavepointIds.constFirst();
        const SQLiteResultCode code = runSavepointCommand(SavepointCommand::Set, m_openSavepointIds.size());
        if (code.isError()) {
            // The mark and the newer ones keep waiting: their operations fail
            // with this write and roll back to them, which undoes nothing.
            logAndThrow("storage_impl::TransactionAutomator::setSavepoint", code.errorText());
        }
        m_waitingSavepointIds.removeFirst();
        m_openSavepointIds.append(savepointId);
    }
}

void TransactionAutomator::commitTransaction()
{
    if (!m_isTransactionOpen)
        return;
    if (reportLostTransaction())
        return;
    m_isTransactionOpen = false;
    m_openSavepointIds.clear();
    const SQLiteResultCode code = m_database->exec(QByteArrayLiteral("COMMIT"));
    if (!code.isError()) {
        emit transactionCommitted();
        return;
    }
    const QString text = code.errorText();
    logCritical(text);
    // A failed COMMIT may leave the transaction open (a deferred constraint,
    // a busy lock); it must not stay open and swallow the next passes' writes.
    rollBackOpenTransaction();
    emit writesLost(text);
    throwStorageException("storage_impl::TransactionAutomator::commitTransaction", text);
}

qint64 TransactionAutomator::setSavepoint()
{
    const qint64 savepointId = ++m_lastSavepointId;
    if (!m_isTransactionOpen || reportLostTransaction()) {
        // Nothing to mark yet: the first write begins the transaction and sets it.
        m_waitingSavepointIds.append(savepointId);
        return savepointId;
    }
    const SQLiteResultCode code = runSavepointCommand(SavepointCommand::Set, m_openSavepointIds.size());
    if (code.isError())
        logAndThrow("storage_impl::TransactionAutomator::setSavepoint", code.errorText());
    m_openSavepointIds.append(savepointId);
    return savepointId;
}

void TransactionAutomator::rollbackToSavepoint(qint64 savepointId)
{
    if (removeWaitingSavepoint(savepointId))
        return; // Nothing was written since the mark.
    if (reportLostTransaction())
        return; // Everything since the BEGIN is undone already, the mark's writes included.
    const qsizetype index = m_openSavepointIds.indexOf(savepointId);
    if (index < 0) {
        qCritical() << "Savepoint is not open:" << savepointId;
        return;
    }
    SQLiteResultCode code = runSavepointCommand(SavepointCommand::RollbackTo, index);
    if (!code.isError())
        code = runSavepointCommand(SavepointCommand::Release, index);
    if (code.isError()) {
        const QString text = code.errorText();
        logCritical(text);
        rollBackOpenTransaction();
        emit writesLost(text);
        throwStorageException("storage_impl::TransactionAutomator::rollbackToSavepoint", text);
    }
    m_openSavepointIds.resize(index);
}

void TransactionAutomator::releaseSavepoint(qint64 savepointId)
{
    if (removeWaitingSavepoint(savepointId))
        return;
    if (reportLostTransaction())
        return;
    const qsizetype index = m_openSavepointIds.indexOf(savepointId);
    if (index < 0) {
        qCritical() << "Savepoint is not open:" << savepointId;
        return;
    }
    const SQLiteResultCode code = runSavepointCommand(SavepointCommand::Release, index);
    if (code.isError()) {
        const QString text = code.errorText();
        logCritical(text);
        rollBackOpenTransaction();
        emit writesLost(text);
        throwStorageException("storage_impl::TransactionAutomator::releaseSavepoint", text);
    }
    m_openSavepointIds.resize(index);
}

bool TransactionAutomator::removeWaitingSavepoint(qint64 savepointId)
{
    const qsizetype index = m_waitingSavepointIds.indexOf(savepointId);
    if (index < 0)
        return false;
    m_waitingSavepointIds.resize(index);
    return true;
}

void TransactionAutomator::onCommitQueued()
{
    m_isCommitQueued = false;
    // Runs from the event loop, through which no exception may pass: report
    // the failure here as the event dispatch would.
    try {
        commitTransaction();
    } catch (const StorageException &exception) {
        logCritical(exception.toString());
    }
}

bool TransactionAutomator::reportLostTransaction()
{
    if (!m_isTransactionOpen || m_database->isInTransaction())
        return false;
    m_isTransactionOpen = false;
    m_openSavepointIds.clear();
    logCritical(lostByRollbackText);
    emit writesLost(lostByRollbackText);
    return true;
}

bool TransactionAutomator::rollBackOpenTransaction()
{
    m_isTransactionOpen = false;
    m_openSavepointIds.clear();
    if (!m_database->isInTransaction())
        return false;
    const SQLiteResultCode code = m_database->exec(QByteArrayLiteral("ROLLBACK"));
    if (code.isError())
        qCritical() << "Cannot roll back the transaction:" << code.errorText();
    return true;
}

SQLiteResultCode TransactionAutomator::runSavepointCommand(SavepointCommand command, qsizetype depth)
{
    sqlite3 *const handle = m_database->handle();
    if (depth >= kPreparedDepths || handle == nullptr)
        return m_database->exec(savepointSql(command, depth));
    sqlite3_stmt *&statement = m_savepointStatements[depth][qsizetype(command)];
    if (statement == nullptr) {
        const QByteArray sql = savepointSql(command, depth);
        const int prepared =
            sqlite3_prepare_v3(handle, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (prepared != SQLITE_OK) {
            sqlite3_finalize(statement);
            statement = nullptr;
            return prepared;
        }
    }
    // An expired statement (the authorizer changed, say) is prepared again by
    // the step, which then reports what that preparation met.
    const int stepped = sqlite3_step(statement);
    sqlite3_reset(statement);
    return stepped == SQLITE_DONE ? SQLITE_OK : stepped;
}

QByteArray TransactionAutomator::savepointSql(SavepointCommand command, qsizetype depth)
{
    const QByteArray name = "KESTRO_SAVEPOINT_" + QByteArray::number(depth);
    switch (command) {
    case SavepointCommand::Set:
        return "SAVEPOINT " + name;
    case SavepointCommand::Release:
        return "RELEASE " + name;
    case SavepointCommand::RollbackTo:
        break;
    }
    return "ROLLBACK TO " + name;
}

} // namespace storage_impl
