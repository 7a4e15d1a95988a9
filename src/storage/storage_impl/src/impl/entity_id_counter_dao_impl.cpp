#include "storage/storage_impl/src/impl/entity_id_counter_dao_impl.h"

#include "storage/storage_impl/src/entity_type.h"
#include "storage/storage_impl/src/impl/prepared_statement_pool.h"
#include "storage/storage_impl/src/impl/storage_failure.h"
#include "storage/storage_impl/src/sqlite/sqlite_binder.h"
#include "storage/storage_impl/src/sqlite/sqlite_database.h"
#include "storage/storage_impl/src/sqlite/sqlite_statement.h"
#include "storage/storage_impl/src/sqlite/sqlite_statement_resetter.h"

#include <QtCore/QByteArray>

namespace storage_impl {

namespace {

constexpr char whereNextEntityId[] = "storage_impl::EntityIdCounterDaoImpl::nextEntityId";

} // namespace

EntityIdCounterDaoImpl::EntityIdCounterDaoImpl(PreparedStatementPool *preparedStatementPool)
    : m_preparedStatementPool(preparedStatementPool)
{
    const SQLiteResultCode code = preparedStatementPool->database()->exec(
        QByteArrayLiteral("CREATE TABLE IF NOT EXISTS ID_COUNTER (ENTITY_TYPE INTEGER PRIMARY KEY, "
                          "NEXT_ENTITY_ID INTEGER)"));
    if (code.isError())
        logAndThrow("storage_impl::EntityIdCounterDaoImpl::EntityIdCounterDaoImpl", code.errorText());
}

qint64 EntityIdCounterDaoImpl::nextEntityId(const EntityType &entityType)
{
    const qint64 type = entityType.value();
    qint64 nextId = 0;
    bool hasRow = false;
    {
        SQLiteStatement *select =
            m_preparedStatementPool->preparedStatement("SELECT NEXT_ENTITY_ID FROM ID_COUNTER WHERE ENTITY_TYPE = ?");
        // Reset before the write below, so no read is left pending on it.
        SQLiteStatementResetter resetter(select);
        SQLiteBinder(select) << type;
        switch (select->step()) {
        case SQLiteStepResult::Row:
            select->columnInt64(0, nextId);
            hasRow = true;
            break;
        case SQLiteStepResult::Done:
            break;
        default:
            // The failed step has logged SQLite's text already.
            throwStorageException(whereNextEntityId, select->code().errorText());
        }
    }

    if (!hasRow) {
        SQLiteStatement *insert = m_preparedStatementPool->preparedStatement("INSERT INTO ID_COUNTER VALUES (?, ?)");
        SQLiteStatementResetter resetter(insert);
        SQLiteBinder(insert) << type << qint64(2);
        if (insert->step() != SQLiteStepResult::Done)
            logAndThrow(whereNextEntityId, insert->code().errorText());
        return 1;
    }

    SQLiteStatement *update =
        m_preparedStatementPool->preparedStatement("UPDATE ID_COUNTER SET NEXT_ENTITY_ID = ? WHERE ENTITY_TYPE = ?");
    SQLiteStatementResetter resetter(update);
    SQLiteBinder(update) << nextId + 1 << type;
    if (update->step() != SQLiteStepResult::Done)
        logAndThrow(whereNextEntityId, update->code().errorText());
    return nextId;
}

} // namespace storage_impl
