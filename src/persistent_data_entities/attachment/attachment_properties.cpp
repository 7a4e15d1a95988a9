/*
 * Stores and loads AttachmentProperties as an ArgMap blob keyed by small fixed numbers. A blob
 * that does not parse gives the default properties.
 */
#include "persistent_data_entities/attachment/attachment_properties.h"

#include "qtaux/qtaux_core/serialization/arg_map.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

namespace {

// Keys of the properties blob. Stored in the database: never renumber.
enum AttachmentPropertyKey : qint16 {
    // Key 1 holds the thumbnail flag. A new property needs a new, unused number.
    HasThumbnailKey = 1,
};

} // namespace

AttachmentProperties::AttachmentProperties(bool hasThumbnail)
    : m_hasThumbnail(hasThumbnail)
{
}

AttachmentProperties AttachmentProperties::fromByteArray(const QByteArray &blob)
{
    ArgMap map;
    // A blob that cannot be parsed, including any corrupt bytes, gives hasThumbnail false with
    // nothing logged.
    if (!ArgMap::fromByteArray(blob, &map)) {
        return AttachmentProperties();
    }
    // An absent key, or a key holding a non-Bool value, falls back to false.
    return AttachmentProperties(map.boolValue(HasThumbnailKey, false));
}

QByteArray AttachmentProperties::toByteArray() const
{
    ArgMap map;
    map.setBool(HasThumbnailKey, m_hasThumbnail);
    return map.toByteArray();
}

QString AttachmentProperties::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("AttachmentProperties::toString")));
    builder.addBool(QStringLiteral("m_hasThumbnail"), m_hasThumbnail);
    return builder.toString();
}
