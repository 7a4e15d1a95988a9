/*
 * Maps TextMarkupType numbers to enumerators and names through one table built from the member
 * macro; TextPlain is the fallback that fromInt passes for a non-member number.
 */
#include "persistent_data_entities/text_message/text_markup_type.h"

namespace {
constexpr qtaux::ClosedSetTable kTextMarkupTypeMembers{{KESTRO_TEXT_MARKUP_TYPE_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace

TextMarkupType TextMarkupType::fromInt(int value)
{
    return TextMarkupType(static_cast<Value>(
        kTextMarkupTypeMembers.fromInt(value, TextPlain, "Unexpected value:", QTAUX_LOG_SITE)));
}

QString TextMarkupType::name() const
{
    return kTextMarkupTypeMembers.name(int(m_value), "Unexpected m_value:", QTAUX_LOG_SITE);
}
