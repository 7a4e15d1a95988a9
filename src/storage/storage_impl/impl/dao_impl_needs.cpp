/*
 * Forwards a DAO's requests to the statement pool and runs schema SQL straight on the connection,
 * turning any SQLite error into a logged StorageException named after the helper that failed.
 */
#include "storage/storage_impl/impl/dao_impl_needs.h"

#include "storage/storage_impl/impl/prepared_statement_pool.h"
#include "storage/storage_interface/impl/storage_failure.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"

#include <QtCore/QByteArray>

namespace storage_impl {

DaoImplNeeds::DaoImplNeeds(PreparedStatementPool *preparedStatementPool,
                           EntityIdCounterDaoImpl *entityIdCounterDao)
    : m_preparedStatementPool(preparedStatementPool)
    , m_entityIdCounterDao(entityIdCounterDao)
{
}

SQLiteStatement *DaoImplNeeds::preparedStatement(const char *sql) const
{
    return m_preparedStatementPool->preparedStatement(sql);
}

SQLiteDatabase *DaoImplNeeds::database() const
{
    return m_preparedStatementPool->database();
}

void DaoImplNeeds::execSqlQuery(const QByteArray &sql) const
{
    // database()->exec runs the text directly, without taking a pooled statement.
    const SQLiteResultCode code = database()->exec(sql);
    if (code.isError())
        logAndThrow("storage_impl::DaoImplNeeds::execSqlQuery", code.errorText());
}

void DaoImplNeeds::createIndexesIfNotExists(const QString &tableName, const QList<QString> &columns) const
{
    for (const QString &column : columns) {
        // For table LOCAL_DATA_ITEM and column DATA_TYPE this gives IDX_LOCAL_DATA_ITEM_DATA_TYPE,
        // and the statement "CREATE INDEX IF NOT EXISTS IDX_LOCAL_DATA_ITEM_DATA_TYPE ON
        // LOCAL_DATA_ITEM(DATA_TYPE)".
        const QString indexName = QStringLiteral("IDX_") + tableName + QLatin1Char('_') + column;
        const QString sql = QStringLiteral("CREATE INDEX IF NOT EXISTS ") + indexName + QStringLiteral(" ON ")
            + tableName + QLatin1Char('(') + column + QLatin1Char(')');
        const SQLiteResultCode code = database()->exec(sql.toUtf8());
        if (code.isError())
            logAndThrow("storage_impl::DaoImplNeeds::createIndexesIfNotExists", code.errorText());
    }
}

} // namespace storage_impl
