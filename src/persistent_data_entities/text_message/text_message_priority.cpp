/*
 * Maps TextMessagePriority numbers to enumerators and names through one table built from the
 * member macro, so one new row there updates both fromInt and name.
 */
#include "persistent_data_entities/text_message/text_message_priority.h"

namespace {
constexpr qtaux::ClosedSetTable kTextMessagePriorityMembers{
    {KESTRO_TEXT_MESSAGE_PRIORITY_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace

TextMessagePriority TextMessagePriority::fromInt(int value)
{
    // Normal is passed as the fallback for a number outside the table.
    return TextMessagePriority(static_cast<Value>(
        kTextMessagePriorityMembers.fromInt(value, Normal, "Unexpected value:", QTAUX_LOG_SITE)));
}

QString TextMessagePriority::name() const
{
    return kTextMessagePriorityMembers.name(int(m_value), "Unexpected m_value:", QTAUX_LOG_SITE);
}
