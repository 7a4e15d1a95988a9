#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// A range of times in UTC milliseconds, such as the creation times of the
// top-level messages that a history clearing removes.
class TimeRange
{
public:
    // The null range: both times 0.
    TimeRange() = default;
    // Not null; both times are stored as given.
    TimeRange(qint64 startUtcMillis, qint64 endUtcMillis);

    bool isNull() const { return m_isNull; }
    qint64 startUtcMillis() const { return m_startUtcMillis; }
    qint64 endUtcMillis() const { return m_endUtcMillis; }

    // "Jan 1, 1970 00:00:00 - Jan 2, 1970 00:00:00": both times in UTC with
    // English month abbreviations, whatever the machine's time zone and locale.
    // The null flag is not consulted.
    QString toString() const;

private:
    bool m_isNull = true;
    qint64 m_startUtcMillis = 0;
    qint64 m_endUtcMillis = 0;
};
