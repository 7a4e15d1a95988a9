/*
 * Converts VideoCodingFormat to and from its number and its name through one constexpr table built
 * from the member macro, so enumerators and table rows cannot drift apart.
 */
#include "persistent_data_entities/media/video_coding_format.h"

namespace {
constexpr qtaux::ClosedSetTable kVideoCodingFormatMembers{
    {KESTRO_VIDEO_CODING_FORMAT_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace

VideoCodingFormat VideoCodingFormat::fromInt(int intValue)
{
    return VideoCodingFormat(static_cast<Value>(
        kVideoCodingFormatMembers.fromInt(intValue, Undefined, "Unexpected intValue:", QTAUX_LOG_SITE)));
}

QString VideoCodingFormat::name() const
{
    return kVideoCodingFormatMembers.name(int(m_value), "Unhandled case:", QTAUX_LOG_SITE);
}
