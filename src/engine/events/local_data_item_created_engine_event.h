/*
 * Declares the event for a written local data item; the item is held by value, and localDataItem()
 * returns a reference that is valid while the event lives.
 */
#pragma once

#include "engine/events/engine_event.h"
#include "persistent_data_entities/local_data/local_data_item.h"

// A local data item was written.
class LocalDataItemCreatedEngineEvent : public EngineEvent
{
public:
    explicit LocalDataItemCreatedEngineEvent(const LocalDataItem &localDataItem);
    ~LocalDataItemCreatedEngineEvent() override;

    const LocalDataItem &localDataItem() const { return m_localDataItem; }

    QString toString() const override;

private:
    LocalDataItem m_localDataItem;
};
