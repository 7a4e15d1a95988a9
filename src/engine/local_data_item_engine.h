#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "storage/storage_interface/dao/local_data_item_dao.h"

#include <QtCore/QObject>

class LocalDataItemDataType;

// Typed blobs that the server keeps for itself. The engine writes the
// read-timestamp items and lets their consumer select and delete them; the
// storage cache's snapshot item is none of its business. Reached through
// Engine::localDataItemEngine; its changes reach listeners through
// Engine::engineEvent. Main thread only.
class LocalDataItemEngine : public QObject
{
public:
    explicit LocalDataItemEngine(QObject *parent);
    ~LocalDataItemEngine() override;

    // Records the ids, each read at readTimestamp, as TextMessagesReadTimestamps
    // items of at most 100 ids (ascending, consecutive members of the set),
    // one LocalDataItemCreatedEngineEvent per item. An empty set writes
    // nothing. Nothing is validated.
    virtual void createTextMessagesReadTimestampsItems(const FlatSet<qint64> &textMessageIds,
                                                       qint64 readTimestamp) = 0;
    // The items of the type in ascending id, at most limit of them; all of
    // them for a limit of -1.
    virtual LocalDataItemList selectLocalDataItemsByDataType(const LocalDataItemDataType &dataType, int limit) = 0;
    // LocalDataItemDeletedEngineEvent with the item as read; nothing at all
    // when there is no such item.
    virtual void deleteLocalDataItem(qint64 localDataItemId) = 0;
};
