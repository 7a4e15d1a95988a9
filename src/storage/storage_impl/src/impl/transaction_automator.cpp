#include "storage/storage_impl/src/impl/transaction_automator.h"

#include "storage/storage_impl/src/impl/storage_failure.h"
#include "storage/storage_impl/src/sqlite/sqlite_database.h"
#include "storage/storage_impl/src/storage_exception.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QMetaObject>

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
    if (!m_isTransactionOpen)
        return;
    try {
        commitTransaction();
    } catch (const StorageException &) {
        // Logged, rolled back and reported by commitTransaction().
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
        const SQLiteResultCode code = m_database->exec("SAVEPOINT " + savepointName(savepointId));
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
    const SQLiteResultCode code = m_database->exec("SAVEPOINT " + savepointName(savepointId));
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
    const QByteArray name = savepointName(savepointId);
    SQLiteResultCode code = m_database->exec("ROLLBACK TO " + name);
    if (!code.isError())
        code = m_database->exec("RELEASE " + name);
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
    const SQLiteResultCode code = m_database->exec("RELEASE " + savepointName(savepointId));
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

QByteArray TransactionAutomator::savepointName(qint64 savepointId) const
{
    return "KESTRO_SAVEPOINT_" + QByteArray::number(savepointId);
}

} // namespace storage_impl
