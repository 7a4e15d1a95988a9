/*
 * Converts the map of user ids to read times to and from a flat byte form, and renders it as text.
 * fromByteArray reads an id and a time in turn until a pair cannot be completed. toByteArray
 * writes the pairs in the map's ascending key order.
 */
#include "persistent_data_entities/text_message/text_message_read_timestamps.h"

#include "qtaux/qtaux_core/serialization/byte_array_reader.h"
#include "qtaux/qtaux_core/serialization/byte_array_util.h"

TextMessageReadTimestamps TextMessageReadTimestamps::fromByteArray(const QByteArray &bytes)
{
    TextMessageReadTimestamps result;
    ByteArrayReader reader(&bytes);
    qint64 userId = 0;
    qint64 readUtcMillis = 0;
    // Both reads must succeed. A trailing id without its time ends the loop and is dropped.
    while (reader.getInt64(&userId) && reader.getInt64(&readUtcMillis)) {
        result.m_map.insert(userId, readUtcMillis);
    }
    return result;
}

QByteArray TextMessageReadTimestamps::toByteArray() const
{
    QByteArray bytes;
    // Each entry takes two 64-bit values, 16 bytes, so one allocation is enough.
    bytes.reserve(m_map.size() * 16);
    for (auto it = m_map.cbegin(); it != m_map.cend(); ++it) {
        ByteArrayUtil::appendInt64(&bytes, it.key());
        ByteArrayUtil::appendInt64(&bytes, it.value());
    }
    return bytes;
}

QList<qint64> TextMessageReadTimestamps::userIds() const
{
    return m_map.keys();
}

QString TextMessageReadTimestamps::toString() const
{
    QString text = QStringLiteral("TextMessageReadTimestamps[");
    bool first = true;
    for (auto it = m_map.cbegin(); it != m_map.cend(); ++it) {
        if (!first) {
            text += QStringLiteral(", ");
        }
        first = false;
        text += QString::number(it.key()) + QLatin1Char(':') + QString::number(it.value());
    }
    text += QLatin1Char(']');
    return text;
}
