/*
 * Passes every local data item operation straight to the inner DAO given at construction and holds
 * no rows of its own, so each read shows the table as the inner DAO sees it. Ids, inserts, selects
 * and deletes return or throw exactly what the inner DAO does; only toString is answered here,
 * with a fixed text.
 */
#include "storage/storage_cache/impl/local_data_item_cache.h"

#include "persistent_data_entities/local_data/local_data_item.h"
#include "qtaux/qtaux_core/text/string_util.h"

namespace storage_cache_impl {

LocalDataItemCache::LocalDataItemCache(LocalDataItemDao *localDataItemDao)
    : m_localDataItemDao(localDataItemDao)
{
}

LocalDataItemCache::~LocalDataItemCache() = default;

qint64 LocalDataItemCache::nextLocalDataItemId()
{
    return m_localDataItemDao->nextLocalDataItemId();
}

void LocalDataItemCache::insertOrReplaceLocalDataItem(const LocalDataItem &localDataItem)
{
    m_localDataItemDao->insertOrReplaceLocalDataItem(localDataItem);
}

LocalDataItem LocalDataItemCache::findLocalDataItemByLocalDataItemId(qint64 localDataItemId)
{
    return m_localDataItemDao->findLocalDataItemByLocalDataItemId(localDataItemId);
}

// The limit goes through unchanged; the storage cache's snapshot load passes -1.
LocalDataItemList LocalDataItemCache::selectLocalDataItemsByDataType(const LocalDataItemDataType &dataType, int limit)
{
    return m_localDataItemDao->selectLocalDataItemsByDataType(dataType, limit);
}

void LocalDataItemCache::deleteLocalDataItemByLocalDataItemId(qint64 localDataItemId)
{
    m_localDataItemDao->deleteLocalDataItemByLocalDataItemId(localDataItemId);
}

// The storage cache calls this before writing a snapshot and right after finding one.
void LocalDataItemCache::deleteLocalDataItemsByDataType(const LocalDataItemDataType &dataType)
{
    m_localDataItemDao->deleteLocalDataItemsByDataType(dataType);
}

QString LocalDataItemCache::toString() const
{
    return StringUtil::shortClassNameFromFullMethodName(
               QStringLiteral("storage_cache_impl::LocalDataItemCache::toString"))
           + QStringLiteral("[Empty]");
}

} // namespace storage_cache_impl
