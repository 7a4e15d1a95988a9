/*
 * Splits a set of text message ids into chunks of at most kMaxIdsPerItem and stores each chunk as
 * one local data item that maps every id in it to the same read timestamp. Each item is announced
 * by an event as soon as it is written. Selection by data type is passed straight to the DAO, and
 * deletion by id announces the deleted item. The DAO is fetched from the storage on every call, so
 * nothing is cached between calls.
 */
#include "engine/impl/local_data_item_engine_impl.h"

#include "engine/engine.h"
#include "engine/events/local_data_item_created_engine_event.h"
#include "engine/events/local_data_item_deleted_engine_event.h"
#include "persistent_data_entities/local_data/local_data_item.h"
#include "storage/storage_interface/storage.h"

#include <QtCore/QMap>

#include <utility>

namespace engine_impl {

LocalDataItemEngineImpl::LocalDataItemEngineImpl(Storage *storage, Engine *engine)
    : LocalDataItemEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{
}

LocalDataItemEngineImpl::~LocalDataItemEngineImpl() = default;

void LocalDataItemEngineImpl::createTextMessagesReadTimestampsItems(const FlatSet<qint64> &textMessageIds,
                                                                    qint64 readTimestamp)
{
    const QList<qint64> &ids = textMessageIds.values();
    QList<QList<qint64>> chunks;
    // Example: 250 ids give offsets 0, 100 and 200, so chunks of 100, 100 and 50 ids; an empty set
    // gives no chunk, so no item and no event.
    for (qsizetype offset = 0; offset < ids.size(); offset += kMaxIdsPerItem) {
        chunks.append(ids.mid(offset, kMaxIdsPerItem));
    }
    LocalDataItemDao *dao = m_storage->localDataItemDao();
    // Each item is announced as soon as it is written: should a later write
    // fail, the items before it stay written and announced.
    for (const QList<qint64> &chunk : std::as_const(chunks)) {
        QMap<qint64, qint64> readTimestamps;
        for (const qint64 id : chunk) {
            readTimestamps.insert(id, readTimestamp);
        }
        // A fresh id is drawn for every chunk, so each chunk becomes its own row.
        LocalDataItem item(dao->nextLocalDataItemId(), LocalDataItemDataType::Undefined, QByteArray());
        item.setDataAsTextMessagesReadTimestamps(readTimestamps);
        dao->insertOrReplaceLocalDataItem(item);
        emit engineEvent(LocalDataItemCreatedEngineEvent(item));
    }
}

LocalDataItemList LocalDataItemEngineImpl::selectLocalDataItemsByDataType(const LocalDataItemDataType &dataType,
                                                                          int limit)
{
    return m_storage->localDataItemDao()->selectLocalDataItemsByDataType(dataType, limit);
}

void LocalDataItemEngineImpl::deleteLocalDataItem(qint64 localDataItemId)
{
    LocalDataItemDao *dao = m_storage->localDataItemDao();
    // The item is looked up first for two reasons: an unknown id becomes a silent no-op, and the
    // event can carry the whole item even though its row is gone after the delete.
    const LocalDataItem item = dao->findLocalDataItemByLocalDataItemId(localDataItemId);
    if (item.isNull()) {
        return;
    }
    dao->deleteLocalDataItemByLocalDataItemId(localDataItemId);
    emit engineEvent(LocalDataItemDeletedEngineEvent(item));
}

} // namespace engine_impl
