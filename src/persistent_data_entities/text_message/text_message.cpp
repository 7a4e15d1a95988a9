/*
 * Builds, stamps and prints a text message. The full constructor stores every argument unchecked
 * and marks the message not null. touch() records a change by one user in two places at once, the
 * message itself and its properties. hasSameIds() compares only the four identity fields and
 * ignores text, types, properties and times. toString() prints every member, the properties
 * through their own toString().
 */
#include "persistent_data_entities/text_message/text_message.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QDateTime>

TextMessage::TextMessage(qint64 textMessageId, qint64 userId, qint64 roomId, qint64 parentTextMessageId,
                         TextMessageType textMessageType, TextMarkupType textMarkupType, const QString &text,
                         const TextMessageProperties &properties, qint64 createdUtcMillis,
                         qint64 lastModifiedUtcMillis)
    : m_isNull(false)
    , m_textMessageId(textMessageId)
    , m_userId(userId)
    , m_roomId(roomId)
    , m_parentTextMessageId(parentTextMessageId)
    , m_textMessageType(textMessageType)
    , m_textMarkupType(textMarkupType)
    , m_text(text)
    , m_properties(properties)
    , m_createdUtcMillis(createdUtcMillis)
    , m_lastModifiedUtcMillis(lastModifiedUtcMillis)
{
}

void TextMessage::touch(qint64 userId)
{
    // Read once so that the last-modified time and the user's read time are exactly equal; two
    // clock reads could differ.
    const qint64 nowUtcMillis = QDateTime::currentMSecsSinceEpoch();
    m_lastModifiedUtcMillis = nowUtcMillis;
    // Goes through the non-const accessor, which returns a reference, so the read timestamps held
    // by this message are changed in place.
    m_properties.textMessageReadTimestamps().insert(userId, nowUtcMillis);
}

bool TextMessage::hasSameIds(const TextMessage &other) const
{
    // The parent id counts as identity: the same message id under another parent does not match.
    return m_textMessageId == other.m_textMessageId && m_userId == other.m_userId && m_roomId == other.m_roomId
        && m_parentTextMessageId == other.m_parentTextMessageId;
}

QString TextMessage::toString() const
{
    // The label comes from this literal method name, so renaming the class means changing the
    // string as well.
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("TextMessage::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_textMessageId"), QString::number(m_textMessageId));
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_parentTextMessageId"), QString::number(m_parentTextMessageId));
    builder.add(QStringLiteral("m_textMessageType.name()"), m_textMessageType.name());
    builder.add(QStringLiteral("m_textMarkupType.name()"), m_textMarkupType.name());
    builder.add(QStringLiteral("m_text"), m_text);
    builder.add(QStringLiteral("m_properties.toString()"), m_properties.toString());
    builder.add(QStringLiteral("m_createdUtcMillis"), QString::number(m_createdUtcMillis));
    builder.add(QStringLiteral("m_lastModifiedUtcMillis"), QString::number(m_lastModifiedUtcMillis));
    return builder.toString();
}
