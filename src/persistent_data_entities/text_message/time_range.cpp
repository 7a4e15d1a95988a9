/*
 * Holds a range of UTC times and formats both ends as readable UTC text. Only the two-argument
 * constructor makes a range that is not null.
 */
#include "persistent_data_entities/text_message/time_range.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

namespace {

QString utcText(qint64 utcMillis)
{
    // Qt::UTC keeps the text independent of the machine's time zone.
    const QDateTime dateTime = QDateTime::fromMSecsSinceEpoch(utcMillis, Qt::UTC);
    // The C locale keeps the month names English on every installation.
    return QLocale::c().toString(dateTime, QStringLiteral("MMM d, yyyy HH:mm:ss"));
}

} // namespace

TimeRange::TimeRange(qint64 startUtcMillis, qint64 endUtcMillis)
    : m_isNull(false)
    , m_startUtcMillis(startUtcMillis)
    , m_endUtcMillis(endUtcMillis)
{
}

QString TimeRange::toString() const
{
    return utcText(m_startUtcMillis) + QStringLiteral(" - ") + utcText(m_endUtcMillis);
}
