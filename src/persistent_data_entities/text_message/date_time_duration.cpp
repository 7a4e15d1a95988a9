/*
 * Converts a meeting's start and length to and from a fixed 16-byte form and renders it as debug
 * text. fromByteArray and toByteArray are inverses over the null value and the two-integer form.
 * isSerializedForm applies the same length test that fromByteArray uses, so a caller can check
 * bytes before reading them without triggering the critical log.
 */
#include "persistent_data_entities/text_message/date_time_duration.h"

#include "qtaux/qtaux_core/serialization/byte_array_reader.h"
#include "qtaux/qtaux_core/serialization/byte_array_util.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>

namespace {

// Two 8-byte integers, start then length; fromByteArray, isSerializedForm and toByteArray all test
// or reserve this one length.
constexpr qsizetype kSerializedLength = 16;

} // namespace

DateTimeDuration::DateTimeDuration(qint64 dateTimeUtcMillis, qint64 durationMillis)
    : m_isNull(false)
    , m_dateTimeUtcMillis(dateTimeUtcMillis)
    , m_durationMillis(durationMillis)
{
}

DateTimeDuration DateTimeDuration::fromByteArray(const QByteArray &serializedForm)
{
    // Empty is tested before the length check, so it gives the null value without the critical log
    // below.
    if (serializedForm.isEmpty()) {
        return DateTimeDuration();
    }
    if (serializedForm.size() != kSerializedLength) {
        qCritical() << "Wrong serializedForm.length()" << serializedForm.size();
        return DateTimeDuration();
    }
    // The two reads take the start and then the length, the same order in which toByteArray
    // appends them; swapping either side alone would exchange the two values.
    ByteArrayReader reader(&serializedForm);
    const qint64 dateTimeUtcMillis = reader.readInt64();
    const qint64 durationMillis = reader.readInt64();
    return DateTimeDuration(dateTimeUtcMillis, durationMillis);
}

bool DateTimeDuration::isSerializedForm(const QByteArray &bytes)
{
    return bytes.isEmpty() || bytes.size() == kSerializedLength;
}

QByteArray DateTimeDuration::toByteArray() const
{
    QByteArray bytes;
    // A null value writes no bytes, which fromByteArray reads back as null, so null survives a
    // round trip.
    if (m_isNull) {
        return bytes;
    }
    bytes.reserve(kSerializedLength);
    ByteArrayUtil::appendInt64(&bytes, m_dateTimeUtcMillis);
    ByteArrayUtil::appendInt64(&bytes, m_durationMillis);
    return bytes;
}

QString DateTimeDuration::toDebugString() const
{
    QString text = QStringLiteral("DateTimeDuration[");
    if (m_isNull) {
        return text + QStringLiteral("Null]");
    }
    text += QStringLiteral("m_dateTimeUtcMillis=") + QString::number(m_dateTimeUtcMillis) + QStringLiteral(" (")
        + QDateTime::fromMSecsSinceEpoch(m_dateTimeUtcMillis).toString(Qt::TextDate) + QStringLiteral(")")
        + QStringLiteral(", m_durationMillis=") + QString::number(m_durationMillis) + QStringLiteral("]");
    return text;
}
