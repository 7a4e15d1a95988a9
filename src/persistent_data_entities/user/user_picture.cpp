/*
 * Holds a user's picture bytes with their properties and times. Its debug text reports the image's
 * size, not its contents.
 */
#include "persistent_data_entities/user/user_picture.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

// Every picture built here is non-null, even with empty image data.
UserPicture::UserPicture(qint64 userId,
                         const QByteArray &imageData,
                         const UserPictureProperties &properties,
                         qint64 createdUtcMillis,
                         qint64 lastModifiedUtcMillis)
    : m_isNull(false)
    , m_userId(userId)
    , m_imageData(imageData)
    , m_properties(properties)
    , m_createdUtcMillis(createdUtcMillis)
    , m_lastModifiedUtcMillis(lastModifiedUtcMillis)
{
}

QString UserPicture::toString() const
{
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("UserPicture::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    // QByteArray::length counts bytes, so a 2048-byte image prints 2048.
    builder.add(QStringLiteral("m_imageData.length()"), QString::number(m_imageData.length()));
    builder.add(QStringLiteral("m_properties.toString()"), m_properties.toString());
    builder.add(QStringLiteral("m_createdUtcMillis"), QString::number(m_createdUtcMillis));
    builder.add(QStringLiteral("m_lastModifiedUtcMillis"), QString::number(m_lastModifiedUtcMillis));
    return builder.toString();
}
