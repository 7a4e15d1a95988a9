/*
 * Builds the deletion event around its own LocalDataItem member and prints it as the class name
 * followed by the item's toString().
 */
#include "engine/events/local_data_item_deleted_engine_event.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

LocalDataItemDeletedEngineEvent::LocalDataItemDeletedEngineEvent(const LocalDataItem &localDataItem)
    : EngineEvent(EngineEventType::LocalDataItemDeletedEngineEvent)
    , m_localDataItem(localDataItem)
{
}

LocalDataItemDeletedEngineEvent::~LocalDataItemDeletedEngineEvent() = default;

QString LocalDataItemDeletedEngineEvent::toString() const
{
    // As in the other events, the heading is taken from this literal and not from type().name(),
    // so a renamed class needs the literal changed as well.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("LocalDataItemDeletedEngineEvent::toString")));
    builder.add(QStringLiteral("m_localDataItem.toString()"), m_localDataItem.toString());
    return builder.toString();
}
