/*
 * Checks DateTimeDuration's byte form: start then length in UTC milliseconds, as two 8-byte
 * little-endian numbers, with the null value written as no bytes. Reading any length other than 0
 * or 16 gives the null value. Also checks TimeRange's text, which must come out in UTC with
 * English month names whatever the process time zone and default locale are. ForeignZoneAndLocale
 * swaps TZ and the default QLocale for one scope, so those tests run under a foreign setting.
 */
#include "persistent_data_entities/text_message/date_time_duration.h"
#include "persistent_data_entities/text_message/time_range.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

#include <ctime>

namespace {

QByteArray hexBytes(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex));
}

// Sets the process's time zone and default locale for one test and restores
// them afterwards.
class ForeignZoneAndLocale
{
public:
    // The old TZ and locale are captured in the initializers before the body changes them; tzset()
    // makes the C library pick up the new TZ.
    ForeignZoneAndLocale(const char *timeZone, QLocale::Language language)
        : m_hadTimeZone(qEnvironmentVariableIsSet("TZ"))
        , m_timeZone(qgetenv("TZ"))
        , m_locale(QLocale())
    {
        qputenv("TZ", timeZone);
        tzset();
        QLocale::setDefault(QLocale(language));
    }
    ~ForeignZoneAndLocale()
    {
        // Keeping whether TZ was set at all lets an unset variable be restored as unset rather
        // than as empty.
        if (m_hadTimeZone) {
            qputenv("TZ", m_timeZone);
        } else {
            qunsetenv("TZ");
        }
        tzset();
        QLocale::setDefault(m_locale);
    }

private:
    bool m_hadTimeZone;
    QByteArray m_timeZone;
    QLocale m_locale;
};

TEST(DateTimeDuration, ByteForm)
{
    const DateTimeDuration duration(1, 2);
    EXPECT_FALSE(duration.isNull());
    const QByteArray bytes = duration.toByteArray();
    EXPECT_EQ(bytes, hexBytes("0100000000000000 0200000000000000"));
    EXPECT_EQ(DateTimeDuration::fromByteArray(bytes), duration);

    const DateTimeDuration negative(-1, std::numeric_limits<qint64>::min());
    // Two's complement: -1 is all ones, and the qint64 minimum has only its sign bit, found in the
    // last byte.
    EXPECT_EQ(negative.toByteArray(), hexBytes("ffffffffffffffff 0000000000000080"));
    EXPECT_EQ(DateTimeDuration::fromByteArray(negative.toByteArray()), negative);

    EXPECT_TRUE(DateTimeDuration().toByteArray().isEmpty());
    // A zero start and length is a meeting time, not the null value.
    EXPECT_EQ(DateTimeDuration(0, 0).toByteArray().size(), 16);
    EXPECT_NE(DateTimeDuration(0, 0), DateTimeDuration());
}

TEST(DateTimeDuration, WrongLengthGivesTheNullValue)
{
    {
        LogCapture log;
        // Empty bytes are the null value's own form, so they are read without a log line.
        EXPECT_TRUE(DateTimeDuration::fromByteArray(QByteArray()).isNull());
        EXPECT_TRUE(log.entries().isEmpty());
    }
    // Every other length fails, even 32, twice the valid size, and the logged message carries the
    // length.
    for (int length : {1, 8, 15, 17, 32}) {
        SCOPED_TRACE(length);
        LogCapture log;
        const DateTimeDuration duration = DateTimeDuration::fromByteArray(QByteArray(length, '\x01'));
        EXPECT_TRUE(duration.isNull());
        EXPECT_EQ(duration, DateTimeDuration());
        ASSERT_EQ(log.entries().size(), 1);
        EXPECT_EQ(log.entries().first().type, QtCriticalMsg);
        EXPECT_EQ(log.entries().first().message, QStringLiteral("Wrong serializedForm.length() %1").arg(length));
    }
}

TEST(DateTimeDuration, DebugString)
{
    EXPECT_EQ(DateTimeDuration().toDebugString().toStdString(), "DateTimeDuration[Null]");

    // The date text in the debug string depends on the zone and locale, so both are fixed here.
    ForeignZoneAndLocale zone("UTC", QLocale::English);
    EXPECT_EQ(DateTimeDuration(1700000000000, 3600000).toDebugString().toStdString(),
              "DateTimeDuration[m_dateTimeUtcMillis=1700000000000 (Tue Nov 14 22:13:20 2023), "
              "m_durationMillis=3600000]");
}

TEST(TimeRange, PrintsInUtcWithEnglishMonthsWhateverTheZoneAndLocale)
{
    struct Case
    {
        const char *what;
        TimeRange range;
        const char *expected;
    };
    // Null prints as the epoch at both ends, and the month-end case loses its last 999
    // milliseconds, as the text stops at seconds.
    const Case cases[] = {
        {"null", TimeRange(), "Jan 1, 1970 00:00:00 - Jan 1, 1970 00:00:00"},
        {"one day", TimeRange(0, 86400000), "Jan 1, 1970 00:00:00 - Jan 2, 1970 00:00:00"},
        // 2024-05-31 23:30:00 UTC: already June in Kathmandu, "Mai"/"Juni" in German.
        {"month end", TimeRange(1717198200000, 1717198200999), "May 31, 2024 23:30:00 - May 31, 2024 23:30:00"},
        {"before the epoch", TimeRange(-1000, 0), "Dec 31, 1969 23:59:59 - Jan 1, 1970 00:00:00"},
    };
    // Each zone runs with a German default locale, so any leak of local time or locale would
    // change the dates or month names.
    for (const char *zone : {"UTC", "Asia/Kathmandu", "America/Los_Angeles"}) {
        SCOPED_TRACE(zone);
        ForeignZoneAndLocale foreign(zone, QLocale::German);
        if (QByteArray(zone) != "UTC") {
            // The switch must really reach local time, or the test proves nothing.
            ASSERT_NE(QDateTime::fromMSecsSinceEpoch(1717198200000).offsetFromUtc(), 0);
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(c.range.toString().toStdString(), c.expected);
        }
    }
}

TEST(TimeRange, ExtremeTimesFromClientsDoNotBreakTheText)
{
    const qint64 min = std::numeric_limits<qint64>::min();
    const qint64 max = std::numeric_limits<qint64>::max();
    // Only the separator is checked: the text need not be meaningful, just produced.
    const QString text = TimeRange(min, max).toString();
    EXPECT_TRUE(text.contains(QStringLiteral(" - "))) << text.toStdString();
    EXPECT_FALSE(DateTimeDuration(max, min).toDebugString().isEmpty());
}

TEST(TimeRange, NullAndValue)
{
    EXPECT_TRUE(TimeRange().isNull());
    const TimeRange range(5, 9);
    EXPECT_FALSE(range.isNull());
    EXPECT_EQ(range.startUtcMillis(), 5);
    EXPECT_EQ(range.endUtcMillis(), 9);
}

} // namespace
