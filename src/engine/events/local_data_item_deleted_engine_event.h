#pragma once

#include "engine/events/engine_event.h"
#include "persistent_data_entities/local_data/local_data_item.h"

// A local data item was deleted.
class LocalDataItemDeletedEngineEvent : public EngineEvent
{
public:
    explicit LocalDataItemDeletedEngineEvent(const LocalDataItem &localDataItem);
    ~LocalDataItemDeletedEngineEvent() override;

    // The deleted item, as it was read.
    const LocalDataItem &localDataItem() const { return m_localDataItem; }

    QString toString() const override;

private:
    LocalDataItem m_localDataItem;
};
