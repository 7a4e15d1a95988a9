#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The start and the length of a meeting. The null value means that no meeting
// time is set.
class DateTimeDuration
{
public:
    // The null value: both numbers 0.
    DateTimeDuration() = default;
    // Not null; both numbers are stored as given.
    DateTimeDuration(qint64 dateTimeUtcMillis, qint64 durationMillis);

    bool isNull() const { return m_isNull; }
    qint64 dateTimeUtcMillis() const { return m_dateTimeUtcMillis; }
    qint64 durationMillis() const { return m_durationMillis; }

    // Empty bytes give the null value; exactly 16 bytes give the start and the
    // length, each a signed 64-bit little-endian integer. Any other length logs
    // "Wrong serializedForm.length()" at critical level and gives the null value.
    [[nodiscard]] static DateTimeDuration fromByteArray(const QByteArray &serializedForm);
    // Whether fromByteArray reads the bytes without a complaint: empty or 16 bytes.
    static bool isSerializedForm(const QByteArray &bytes);
    // The inverse: empty for the null value, otherwise 16 bytes.
    QByteArray toByteArray() const;

    // "DateTimeDuration[Null]", or the start in decimal and as a local date and
    // time, then the length: "DateTimeDuration[m_dateTimeUtcMillis=1700000000000
    // (Tue Nov 14 22:13:20 2023), m_durationMillis=3600000]".
    QString toDebugString() const;

    friend bool operator==(const DateTimeDuration &a, const DateTimeDuration &b) = default;

private:
    bool m_isNull = true;
    qint64 m_dateTimeUtcMillis = 0;
    qint64 m_durationMillis = 0;
};
