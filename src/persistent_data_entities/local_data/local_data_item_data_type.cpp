/*
 * Builds the member table from the same macro rows as the enumeration, so fromInt and name stay in
 * step with it. Both log unknown values and fall back.
 */
#include "persistent_data_entities/local_data/local_data_item_data_type.h"

namespace {
constexpr qtaux::ClosedSetTable kLocalDataItemDataTypeMembers{
    {KESTRO_LOCAL_DATA_ITEM_DATA_TYPE_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace

LocalDataItemDataType LocalDataItemDataType::fromInt(int intValue)
{
    return LocalDataItemDataType(static_cast<Value>(
        kLocalDataItemDataTypeMembers.fromInt(intValue, Undefined, "Unexpected value:", QTAUX_LOG_SITE)));
}

QString LocalDataItemDataType::name() const
{
    return kLocalDataItemDataTypeMembers.name(int(m_value), "Unexpected m_value:", QTAUX_LOG_SITE);
}
