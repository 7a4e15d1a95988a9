#pragma once

#include "engine/local_data_item_engine.h"

class Engine;
class EngineEvent;
class Storage;

namespace engine_impl {

// Works on the local data item DAO; keeps no state of its own and calls no
// other engine.
class LocalDataItemEngineImpl : public LocalDataItemEngine
{
    Q_OBJECT

public:
    // engine is the facade, also the Qt parent; neither pointer is owned.
    LocalDataItemEngineImpl(Storage *storage, Engine *engine);
    ~LocalDataItemEngineImpl() override;

    void createTextMessagesReadTimestampsItems(const FlatSet<qint64> &textMessageIds,
                                               qint64 readTimestamp) override;
    LocalDataItemList selectLocalDataItemsByDataType(const LocalDataItemDataType &dataType, int limit) override;
    void deleteLocalDataItem(qint64 localDataItemId) override;

    // The most ids one read-timestamp item holds; bounds the size of a row
    // and of an event (1610 bytes of data).
    static constexpr qsizetype kMaxIdsPerItem = 100;

signals:
    void engineEvent(const EngineEvent &event);

private:
    Storage *m_storage;
    Engine *m_engine;
};

} // namespace engine_impl
