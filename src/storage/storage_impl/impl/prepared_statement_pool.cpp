/*
 * Implements the statement pool. The constructor builds the transaction automator over the same
 * connection. preparedStatement opens the pass's transaction for every text not read as a plain
 * select, then returns the cached statement for the text's address or prepares and caches a new
 * one. The destructor deletes the automator before finalizing the statements it owns.
 */
#include "storage/storage_impl/impl/prepared_statement_pool.h"

#include "storage/storage_interface/impl/storage_failure.h"
#include "storage/storage_impl/impl/transaction_automator.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"

#include <QtCore/QString>

#include <cstring>
#include <memory>

namespace storage_impl {

PreparedStatementPool::PreparedStatementPool(SQLiteDatabase *database)
    : m_database(database)
    , m_transactionAutomator(new TransactionAutomator(database))
{
}

PreparedStatementPool::~PreparedStatementPool()
{
    delete m_transactionAutomator;
    for (SQLiteStatement *statement : std::as_const(m_statements)) {
        statement->finalize();
        delete statement;
    }
    m_statements.clear();
}

SQLiteStatement *PreparedStatementPool::preparedStatement(const char *sql)
{
    // The check comes before the cache lookup, so a cached write statement still ensures the
    // transaction on every call. A null sql counts as a write here: it ensures the transaction and
    // then fails below.
    if (sql == nullptr || std::strncmp(sql, "SELECT ", 7) != 0)
        m_transactionAutomator->ensureTransaction();

    if (SQLiteStatement *statement = m_statements.value(sql))
        return statement;

    QString codeText;
    if (sql != nullptr) {
        // The unique_ptr deletes a statement that failed to prepare; only a valid one is stored
        // and released to the pool's ownership.
        std::unique_ptr<SQLiteStatement> statement(m_database->createStatement(sql));
        if (statement && statement->isValid()) {
            m_statements.insert(sql, statement.get());
            return statement.release();
        }
        if (statement) {
            codeText = statement->code().errorText();
            statement->finalize();
        }
    }
    logAndThrow("storage_impl::PreparedStatementPool::preparedStatement",
                QStringLiteral("QSqlQuery::prepare() failed; ") + codeText + QStringLiteral("; ")
                    + QString::fromUtf8(sql));
}

} // namespace storage_impl
