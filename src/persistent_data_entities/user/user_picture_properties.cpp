/*
 * Gives the picture properties, which have no members, an empty byte form and a debug text with no
 * fields.
 */
#include "persistent_data_entities/user/user_picture_properties.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

QByteArray UserPictureProperties::toByteArray() const
{
    return QByteArray();
}

// Every input, empty or not, gives the same default record.
UserPictureProperties UserPictureProperties::fromByteArray(const QByteArray &bytes)
{
    Q_UNUSED(bytes);
    return UserPictureProperties();
}

QString UserPictureProperties::toString() const
{
    return DebugStringBuilder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("UserPictureProperties::toString")))
        .toString();
}
