/*
 * Builds the event around its own LocalDataItem member and prints it as the class name followed by
 * the item's toString().
 */
#include "engine/events/local_data_item_created_engine_event.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

LocalDataItemCreatedEngineEvent::LocalDataItemCreatedEngineEvent(const LocalDataItem &localDataItem)
    : EngineEvent(EngineEventType::LocalDataItemCreatedEngineEvent)
    , m_localDataItem(localDataItem)
{
}

LocalDataItemCreatedEngineEvent::~LocalDataItemCreatedEngineEvent() = default;

QString LocalDataItemCreatedEngineEvent::toString() const
{
    // The heading comes from this literal rather than from type().name(), so renaming the class
    // means changing the literal too.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("LocalDataItemCreatedEngineEvent::toString")));
    builder.add(QStringLiteral("m_localDataItem.toString()"), m_localDataItem.toString());
    return builder.toString();
}
