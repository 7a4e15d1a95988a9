/*
 * Builds one lookup table from the member macro, so enumerators, numbers and names stay in step.
 * fromInt and name both consult that table for checking and logging.
 */
#include "persistent_data_entities/server_property/server_property_type.h"

namespace {
constexpr qtaux::ClosedSetTable kServerPropertyTypeMembers{
    {KESTRO_SERVER_PROPERTY_TYPE_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace

ServerPropertyType ServerPropertyType::fromInt(int intValue)
{
    return ServerPropertyType(static_cast<Value>(
        kServerPropertyTypeMembers.fromInt(intValue, Undefined, "Unexpected value:", QTAUX_LOG_SITE)));
}

QString ServerPropertyType::name() const
{
    return kServerPropertyTypeMembers.name(int(m_value), "Unexpected m_value:", QTAUX_LOG_SITE);
}
