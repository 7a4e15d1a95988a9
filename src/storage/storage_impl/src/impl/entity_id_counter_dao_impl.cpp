#include "storage/storage_impl/src/impl/entity_id_counter_dao_impl.h"

#include "storage/storage_impl/src/entity_type.h"
#include "storage/storage_impl/src/impl/prepared_statement_pool.h"
#include "storage/storage_impl/src/impl/storage_failure.h"
#include "storage/storage_impl/src/sqlite/sqlite_binder.h"
#include "storage/storage_impl/src/sqlite/sqlite_database.h"
#include "storage/storage_impl/src/sqlite/sqlite_statement.h"
#include "storage/storage_impl/src/sqlite/sqlite_statement_resetter.h"

#include <QtCore/QByteArray>

#include <limits>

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
    // A lost pass takes its counter write with it, but not the ids it handed
    // out: those may have been announced already.
    const auto highest = m_highestIdHandedOut.constFind(type);
    const bool hasHandedOut = highest != m_highestIdHandedOut.cend();

    qint64 nextId = 0;
    {
        // Reads and advances the counter in one step; a missing row matches
        // nothing and is inserted below. A NULL counter reads as 0.
        SQLiteStatement *advance = m_preparedStatementPool->preparedStatement(
            "UPDATE ID_COUNTER SET NEXT_ENTITY_ID = MAX(IFNULL(NEXT_ENTITY_ID, 0), ?) + 1 WHERE ENTITY_TYPE = ? "
            "RETURNING NEXT_ENTITY_ID - 1");
        // Reset before the insert below, so nothing is left pending on it.
        SQLiteStatementResetter resetter(advance);
        SQLiteBinder(advance) << (hasHandedOut ? highest.value() + 1 : std::numeric_limits<qint64>::min()) << type;
        switch (advance->step()) {
        case SQLiteStepResult::Row:
            advance->columnInt64(0, nextId);
            m_highestIdHandedOut.insert(type, nextId);
            return nextId;
        case SQLiteStepResult::Done:
            break;
        default:
            logAndThrow(whereNextEntityId, advance->code().errorText());
        }
    }

    nextId = 1;
    if (hasHandedOut && nextId <= highest.value())
        nextId = highest.value() + 1;
    SQLiteStatement *insert =
        m_preparedStatementPool->preparedStatement("INSERT INTO ID_COUNTER (NEXT_ENTITY_ID, ENTITY_TYPE) VALUES (?, ?)");
    SQLiteStatementResetter resetter(insert);
    SQLiteBinder(insert) << nextId + 1 << type;
    if (insert->step() != SQLiteStepResult::Done)
        logAndThrow(whereNextEntityId, insert->code().errorText());
    m_highestIdHandedOut.insert(type, nextId);
    return nextId;
}

} // namespace storage_impl
