#pragma once

#include <QtCore/QHash>

class SQLiteDatabase;
class SQLiteStatement;

namespace storage_impl {

class TransactionAutomator;

// Prepares each fixed SQL text of the storage once and hands out the same
// statement on every later use, and owns the transaction automator that
// groups each pass's writes.
//
// Statements are keyed by the address of the SQL text, not by its contents:
// pass only string literals (texts that live as long as the program), the
// same literal for the same operation. Two equal texts at different addresses
// are prepared and kept twice. SQL built at run time never goes through the
// pool: prepare it with SQLiteDatabase::prepare and finalize it yourself.
//
// The usual operation on a pooled statement:
//     SQLiteStatement *statement = pool->preparedStatement(sql);
//     SQLiteStatementResetter resetter(statement);
//     SQLiteBinder(statement) << ...;   // every parameter, every time
//     statement->step() ...
// A statement arrives with whatever its last use left (bindings, position).
//
// Used only on the thread that owns the connection.
class PreparedStatementPool
{
public:
    // database: not owned; must outlive the pool.
    explicit PreparedStatementPool(SQLiteDatabase *database);
    // Deletes the automator first (which commits an open transaction), then
    // finalizes and deletes every statement, so the connection can be closed.
    ~PreparedStatementPool();

    PreparedStatementPool(const PreparedStatementPool &) = delete;
    PreparedStatementPool &operator=(const PreparedStatementPool &) = delete;

    // The statement for the NUL-terminated literal sql; owned by the pool,
    // never null. Unless sql begins with exactly "SELECT " (upper case and one
    // blank; anything else counts as a write), first makes sure the pass's
    // transaction is open, on every call. Throws StorageException when the
    // transaction cannot be begun or the text cannot be prepared ("QSqlQuery::prepare()
    // failed; " + SQLite's text + "; " + sql); a failed preparation is not
    // kept and does not hinder later ones.
    SQLiteStatement *preparedStatement(const char *sql);

    SQLiteDatabase *database() const { return m_database; }
    TransactionAutomator *transactionAutomator() const { return m_transactionAutomator; }

private:
    SQLiteDatabase *m_database;
    QHash<const char *, SQLiteStatement *> m_statements;
    TransactionAutomator *m_transactionAutomator;
};

} // namespace storage_impl
