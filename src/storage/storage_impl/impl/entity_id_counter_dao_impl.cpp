/*
 * Allocates ids per entity type. nextEntityId reads the counter row, lifts the value above the
 * highest id this object has handed out in the run, writes back one more than it returns, and only
 * then records the id in memory. Both the read and the write use pooled statements, while the
 * in-memory map outlives any pass that is rolled back.
 */
#include "storage/storage_impl/impl/entity_id_counter_dao_impl.h"

#include "storage/storage_impl/entity_type.h"
#include "storage/storage_impl/impl/prepared_statement_pool.h"
#include "storage/storage_interface/impl/storage_failure.h"
#include "storage/storage_impl/sqlite/sqlite_binder.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"
#include "storage/storage_impl/sqlite/sqlite_statement_resetter.h"

#include <QtCore/QByteArray>

namespace storage_impl {

namespace {

// Shared by both failure paths of nextEntityId.
constexpr char whereNextEntityId[] = "storage_impl::EntityIdCounterDaoImpl::nextEntityId";

} // namespace

EntityIdCounterDaoImpl::EntityIdCounterDaoImpl(PreparedStatementPool *preparedStatementPool)
    : m_preparedStatementPool(preparedStatementPool)
{
    // Executed on the connection directly, because this object is built from the pool alone, not
    // from DaoImplNeeds.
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
        // Row yields the stored next id; Done means this type has no row yet, and the write below
        // must then insert one.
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

    // A type without a row starts at 1.
    if (!hasRow)
        nextId = 1;
    // A lost pass takes its counter write with it, but not the ids it handed
    // out: those may have been announced already.
    const auto highest = m_highestIdHandedOut.constFind(type);
    // Example: the row holds 5, but a lost pass had already handed out 7; nextId becomes 8 and the
    // row is written as 9.
    if (highest != m_highestIdHandedOut.cend() && nextId <= highest.value())
        nextId = highest.value() + 1;

    // Both texts take the new value first and the type second, which is why the INSERT lists
    // NEXT_ENTITY_ID before ENTITY_TYPE: one binding line serves both.
    SQLiteStatement *write = m_preparedStatementPool->preparedStatement(
        hasRow ? "UPDATE ID_COUNTER SET NEXT_ENTITY_ID = ? WHERE ENTITY_TYPE = ?"
               : "INSERT INTO ID_COUNTER (NEXT_ENTITY_ID, ENTITY_TYPE) VALUES (?, ?)");
    SQLiteStatementResetter resetter(write);
    // Stores the id after the one returned, so the next call reads it directly.
    SQLiteBinder(write) << nextId + 1 << type;
    if (write->step() != SQLiteStepResult::Done)
        logAndThrow(whereNextEntityId, write->code().errorText());
    // Recorded only after the write has succeeded, so a throw above hands out nothing and leaves
    // the map unchanged.
    m_highestIdHandedOut.insert(type, nextId);
    return nextId;
}

} // namespace storage_impl
