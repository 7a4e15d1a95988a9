#pragma once

#include "storage/storage_interface/dao/local_data_item_dao.h"

#include <QtCore/QString>

namespace storage_cache_impl {

// The local data item DAO of the storage cache. It keeps nothing and passes
// every operation to the inner DAO (whose snapshot triggers therefore need no
// counterpart here); the storage cache's own snapshot reads and writes go
// through it like every other caller's.
class LocalDataItemCache : public LocalDataItemDao
{
public:
    // localDataItemDao: the inner DAO; not owned.
    explicit LocalDataItemCache(LocalDataItemDao *localDataItemDao);
    ~LocalDataItemCache() override;

    LocalDataItemCache(const LocalDataItemCache &) = delete;
    LocalDataItemCache &operator=(const LocalDataItemCache &) = delete;

    qint64 nextLocalDataItemId() override;
    void insertOrReplaceLocalDataItem(const LocalDataItem &localDataItem) override;
    LocalDataItem findLocalDataItemByLocalDataItemId(qint64 localDataItemId) override;
    LocalDataItemList selectLocalDataItemsByDataType(const LocalDataItemDataType &dataType, int limit) override;
    void deleteLocalDataItemByLocalDataItemId(qint64 localDataItemId) override;
    void deleteLocalDataItemsByDataType(const LocalDataItemDataType &dataType) override;

    // "LocalDataItemCache[Empty]".
    QString toString() const;

private:
    LocalDataItemDao *m_localDataItemDao;
};

} // namespace storage_cache_impl
