#pragma once

#include <QtCore/QHash>
#include <QtCore/QtGlobal>

class EntityType;

namespace storage_impl {

class PreparedStatementPool;

// Hands out the ids of users, rooms, text messages, attachments and local
// data items: one counter per entity type, kept in the table
// ID_COUNTER (ENTITY_TYPE, NEXT_ENTITY_ID). Ids of a type run 1, 2, 3, ...
// in allocation order and are never handed out twice, whether or not the
// entity is stored, once the pass that allocated them has been committed.
// Within one run they are never handed out twice at all: when a pass is lost
// (its counter write undone with it), the counter goes on above the highest
// id this object has handed out, so an id that callers may have announced
// never names a second entity.
class EntityIdCounterDaoImpl
{
public:
    // Creates ID_COUNTER when missing. Throws StorageException on failure.
    explicit EntityIdCounterDaoImpl(PreparedStatementPool *preparedStatementPool);

    EntityIdCounterDaoImpl(const EntityIdCounterDaoImpl &) = delete;
    EntityIdCounterDaoImpl &operator=(const EntityIdCounterDaoImpl &) = delete;

    // The next id of the type; writes the counter row inside the pass's
    // transaction, so it is committed together with the pass's other writes.
    // Throws StorageException (and then hands out nothing).
    qint64 nextEntityId(const EntityType &entityType);

private:
    PreparedStatementPool *m_preparedStatementPool;
    // Entity type to the highest id handed out in this run.
    QHash<qint64, qint64> m_highestIdHandedOut;
};

} // namespace storage_impl
