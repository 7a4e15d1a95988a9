#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

class QByteArray;
class SQLiteDatabase;
class SQLiteStatement;

namespace storage_impl {

class EntityIdCounterDaoImpl;
class PreparedStatementPool;

// What every SQLite DAO receives from StorageImpl: the statement pool, the
// id counter and the schema helpers with which a DAO's constructor creates
// its table and indexes. Owns neither pointer.
class DaoImplNeeds
{
public:
    DaoImplNeeds(PreparedStatementPool *preparedStatementPool, EntityIdCounterDaoImpl *entityIdCounterDao);

    PreparedStatementPool *preparedStatementPool() const { return m_preparedStatementPool; }
    // Every id-allocating DAO operation is one nextEntityId() call on it.
    EntityIdCounterDaoImpl *entityIdCounterDao() const { return m_entityIdCounterDao; }

    // PreparedStatementPool::preparedStatement: the pooled statement of a
    // literal; opens the pass's transaction unless sql begins with "SELECT ".
    SQLiteStatement *preparedStatement(const char *sql) const;

    // The connection, for one-off statements built at run time
    // (SQLiteDatabase::prepare; finalize them, also when throwing). These
    // open no transaction.
    SQLiteDatabase *database() const;

    // Runs one SQL text (a DAO's "CREATE TABLE IF NOT EXISTS ...") outside
    // the pool and any transaction. Throws StorageException on error.
    void execSqlQuery(const QByteArray &sql) const;

    // Creates one single-column index per column, named "IDX_<table>_<column>",
    // with "CREATE INDEX IF NOT EXISTS", in list order. Throws StorageException
    // at the first failure; the remaining columns are left alone.
    void createIndexesIfNotExists(const QString &tableName, const QList<QString> &columns) const;

private:
    PreparedStatementPool *m_preparedStatementPool;
    EntityIdCounterDaoImpl *m_entityIdCounterDao;
};

} // namespace storage_impl
