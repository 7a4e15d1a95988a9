/*
 * Maps TextMessageType numbers to and from names through one constant table. The table is built
 * from the same member rows as the enumeration, so a new row updates both.
 */
#include "persistent_data_entities/text_message/text_message_type.h"

namespace {
constexpr qtaux::ClosedSetTable kTextMessageTypeMembers{{KESTRO_TEXT_MESSAGE_TYPE_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace

TextMessageType TextMessageType::fromInt(int value)
{
    // Numbers missing from the table fall back to Regular.
    return TextMessageType(static_cast<Value>(
        kTextMessageTypeMembers.fromInt(value, Regular, "Unexpected value:", QTAUX_LOG_SITE)));
}

QString TextMessageType::name() const
{
    return kTextMessageTypeMembers.name(int(m_value), "Unexpected m_value:", QTAUX_LOG_SITE);
}
