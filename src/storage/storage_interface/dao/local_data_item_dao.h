#pragma once

#include <QtCore/QList>

class LocalDataItem;
class LocalDataItemDataType;

// The items selectLocalDataItemsByDataType returns, in ascending id.
using LocalDataItemList = QList<LocalDataItem>;

// Items the server keeps for itself: table LOCAL_DATA_ITEM.
// Implemented over SQLite in storage_impl and by the storage cache. Every
// operation throws StorageException on a storage failure; lookups that find
// nothing return the null entity or an empty set.
class LocalDataItemDao
{
public:
    virtual ~LocalDataItemDao();

    virtual qint64 nextLocalDataItemId() = 0;
    virtual void insertOrReplaceLocalDataItem(const LocalDataItem &localDataItem) = 0;
    virtual LocalDataItem findLocalDataItemByLocalDataItemId(qint64 localDataItemId) = 0;
    // A limit of -1 selects every item of the type.
    virtual LocalDataItemList selectLocalDataItemsByDataType(const LocalDataItemDataType &dataType, int limit) = 0;
    virtual void deleteLocalDataItemByLocalDataItemId(qint64 localDataItemId) = 0;
    virtual void deleteLocalDataItemsByDataType(const LocalDataItemDataType &dataType) = 0;
};
