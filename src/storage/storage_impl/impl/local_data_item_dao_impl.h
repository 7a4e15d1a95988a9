#pragma once

#include "storage/storage_interface/dao/local_data_item_dao.h"

#include <QtCore/QString>

class SQLiteStatement;

namespace storage_impl {

class DaoImplNeeds;

// LocalDataItemDao over the table LOCAL_DATA_ITEM (with the index
// IDX_LOCAL_DATA_ITEM_DATA_TYPE): typed blobs the server keeps for itself.
//
// It also keeps the storage cache's snapshot honest. Writing an item of the
// type StorageCache installs, on every other table, the triggers
// ON_<table>_ROW_INSERT, ..._DELETE and ..._UPDATE, each of which deletes all
// StorageCache items whenever a row of its table changes; deleting the items
// by the type StorageCache drops those triggers again. A StorageCache item
// that is still present was therefore written after the last change of every
// other table. The triggers are part of the database file and outlive the
// process; a table created after them has none until the next snapshot write.
class LocalDataItemDaoImpl : public LocalDataItemDao
{
public:
    // Creates the table and its index when missing. Throws StorageException.
    explicit LocalDataItemDaoImpl(DaoImplNeeds *daoImplNeeds);
    ~LocalDataItemDaoImpl() override;

    LocalDataItemDaoImpl(const LocalDataItemDaoImpl &) = delete;
    LocalDataItemDaoImpl &operator=(const LocalDataItemDaoImpl &) = delete;

    // Allocating an id writes ID_COUNTER, so while the snapshot triggers
    // exist it deletes the StorageCache items.
    qint64 nextLocalDataItemId() override;
    // For a StorageCache item also installs the snapshot triggers. Row and
    // triggers are written together or not at all: when a trigger cannot be
    // created, the row and the triggers made so far are rolled back before
    // the exception leaves.
    void insertOrReplaceLocalDataItem(const LocalDataItem &localDataItem) override;
    LocalDataItem findLocalDataItemByLocalDataItemId(qint64 localDataItemId) override;
    // In ascending id; a limit of -1 selects all, any other value goes into
    // the LIMIT clause (where SQLite reads other negative values as no limit).
    LocalDataItemList selectLocalDataItemsByDataType(const LocalDataItemDataType &dataType, int limit) override;
    // Never touches the triggers, whatever the deleted item's type.
    void deleteLocalDataItemByLocalDataItemId(qint64 localDataItemId) override;
    // For the type StorageCache also drops the snapshot triggers.
    void deleteLocalDataItemsByDataType(const LocalDataItemDataType &dataType) override;

private:
    // The current row of a "SELECT * FROM LOCAL_DATA_ITEM ..." statement.
    static LocalDataItem fromRow(const SQLiteStatement *statement);
    void writeLocalDataItem(const LocalDataItem &localDataItem);

    // Every table of the database but LOCAL_DATA_ITEM and SQLite's own, in
    // the order of creation.
    QList<QString> loadAvailableTableNames();
    static QString triggerName(const QString &tableName, const QString &operation);
    void createTrigger(const QString &tableName, const QString &operation);
    void createTriggers();
    void dropTrigger(const QString &tableName, const QString &operation);
    void dropTriggers();

    DaoImplNeeds *m_daoImplNeeds;
};

} // namespace storage_impl
