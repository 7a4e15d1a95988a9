#pragma once

#include "storage/storage_impl/sqlite/sqlite_statement.h"

// Resets a pooled statement when the operation that uses it ends, however it
// ends (exceptions included), so the next use finds it ready even after a
// failed step. Arm one right after taking the statement from the pool.
class SQLiteStatementResetter
{
public:
    explicit SQLiteStatementResetter(SQLiteStatement *statement)
        : m_statement(statement)
    {
    }
    ~SQLiteStatementResetter()
    {
        if (m_statement != nullptr)
            m_statement->reset();
    }
    SQLiteStatementResetter(const SQLiteStatementResetter &) = delete;
    SQLiteStatementResetter &operator=(const SQLiteStatementResetter &) = delete;

private:
    SQLiteStatement *m_statement;
};
