/*
 * Checks StringUtil. Class names come from qualified method names, and malformed names are logged
 * and give empty. splitLines counts CRLF, CR and LF each as one break. Integer parsing is strict
 * about range and leaves the output alone on failure. toPercentString formats part/total with two
 * decimals and clamps huge or infinite ratios. The last test shows numbers behave the same under a
 * German locale.
 */
#include "qtaux/qtaux_core/text/string_util.h"

#include "log_capture.h"

#include <QtCore/QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

TEST(StringUtilTest, ClassNamesFromMethodNames)
{
    struct Case
    {
        const char *method;
        const char *full;
        const char *shortName;
    };
    // The full name drops only the last part, and the short name is the part just before the
    // method; empty parts from a leading or doubled :: are skipped.
    const Case cases[] = {
        {"a::b::c::toString", "a::b::c", "c"},
        {"Class::method", "Class", "Class"},
        {"HostPort::toString", "HostPort", "HostPort"},
        {"client_server_protocol::LogoutRequest::toString", "client_server_protocol::LogoutRequest", "LogoutRequest"},
        {"::ns::Class::method", "ns::Class", "Class"},   // empty parts are skipped
        {"ns::::Class::method", "ns::Class", "Class"},
    };
    for (const Case &c : cases) {
        LogCapture log;
        EXPECT_EQ(StringUtil::fullClassNameFromFullMethodName(QString::fromUtf8(c.method)), QString::fromUtf8(c.full))
            << c.method;
        EXPECT_EQ(StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(c.method)),
                  QString::fromUtf8(c.shortName))
            << c.method;
        EXPECT_TRUE(log.entries().isEmpty()) << c.method;
    }
}

TEST(StringUtilTest, WrongMethodNamesLogAndGiveEmpty)
{
    // Each of the two calls logs once, giving 2 matching lines; a single colon is no separator.
    for (const char *method : {"::method", "Class::", "method", "a:b", "::"}) {
        LogCapture log;
        EXPECT_TRUE(StringUtil::fullClassNameFromFullMethodName(QString::fromUtf8(method)).isEmpty()) << method;
        EXPECT_TRUE(StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(method)).isEmpty()) << method;
        EXPECT_EQ(log.count(QStringLiteral("Wrong fullMethodName: \"%1\"").arg(QString::fromUtf8(method))), 2) << method;
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Wrong fullMethodName:")));
    }
    LogCapture log;
    // A null name logs a different message, one saying the name is empty.
    EXPECT_TRUE(StringUtil::shortClassNameFromFullMethodName(QString()).isEmpty());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("fullMethodName is empty")));
}

TEST(StringUtilTest, SplitLines)
{
    struct Case
    {
        const char *text;
        QStringList lines;
    };
    // A trailing break gives a final empty line, and empty input gives one empty line, never an
    // empty list.
    const Case cases[] = {
        {"a\r\nb\rc\n", {"a", "b", "c", ""}},
        {"", {""}},
        {"one", {"one"}},
        {"\n", {"", ""}},
        {"\r\r\n\n", {"", "", "", ""}},
        {"a\n\nb", {"a", "", "b"}},
        {"\n\r", {"", "", ""}}, // LF CR is two breaks, not one
    };
    for (const Case &c : cases)
        EXPECT_EQ(StringUtil::splitLines(QString::fromUtf8(c.text)), c.lines) << c.text;
}

TEST(StringUtilTest, IntegerParsing)
{
    qint64 i64 = 77;
    EXPECT_TRUE(StringUtil::toInt64(QStringLiteral("-9223372036854775808"), &i64, 10));
    EXPECT_EQ(i64, std::numeric_limits<qint64>::min());
    EXPECT_TRUE(StringUtil::toInt64(QStringLiteral("ff"), &i64, 16));
    EXPECT_EQ(i64, 255);
    // Each failure leaves the output at 77; "ff" is not base 10, and 9223372036854775808 is one
    // above the qint64 maximum.
    for (const char *bad : {"", "9223372036854775808", "12a", "1.5", "ff"}) {
        i64 = 77;
        EXPECT_FALSE(StringUtil::toInt64(QString::fromUtf8(bad), &i64, 10)) << bad;
        EXPECT_EQ(i64, 77) << bad;
    }

    // 65535 is the quint16 maximum, and 65536 is the first value out of range.
    quint16 u16 = 7;
    EXPECT_TRUE(StringUtil::toUInt16(QStringLiteral("65535"), &u16, 10));
    EXPECT_EQ(u16, 65535);
    EXPECT_TRUE(StringUtil::toUInt16(QStringLiteral("0"), &u16, 10));
    EXPECT_EQ(u16, 0);
    // 4294967296 + 1 would wrap to 1 through a 32-bit parse.
    for (const char *bad : {"65536", "-1", "", "4294967297", "18446744073709551617", "8o"}) {
        u16 = 7;
        EXPECT_FALSE(StringUtil::toUInt16(QString::fromUtf8(bad), &u16, 10)) << bad;
        EXPECT_EQ(u16, 7) << bad;
    }
}

TEST(StringUtilTest, PercentStrings)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double part;
        double total;
        const char *expected;
    };
    // A zero total prints 00.00%, with two leading zeros, unlike 0.00% for a zero part, and -0.0
    // counts as zero. 1/30000 is a third of a hundredth and rounds to 0.00%. 1234567/1000 gives
    // 123456.7%, printed to six significant digits as 123457.00%. NaN in either place gives 0.00%.
    const Case cases[] = {
        {1, 8, "12.50%"},
        {2, 3, "66.67%"},
        {1, 1, "100.00%"},
        {0, 5, "0.00%"},
        {5, 0, "00.00%"},
        {0, 0, "00.00%"},
        {5, -0.0, "00.00%"},
        {1, 200, "0.50%"},
        {1, 3, "33.33%"},
        {1, 32, "3.13%"}, // 312.5 hundredths: halves round away from zero
        {-1, 32, "-3.13%"},
        {1, 30000, "0.00%"},
        {-1, 8, "-12.50%"},
        {-2, 3, "-66.67%"},
        {3, 2, "150.00%"},
        {12345, 1, "1234500.00%"}, // no exponent form
        {123456, 100, "123456.00%"},
        {1234567, 1000, "123457.00%"}, // six significant digits
        // Beyond the 32-bit range of hundredths: clamped, not undefined.
        {1e12, 1, "21474836.00%"},
        {-1e12, 1, "-21474836.00%"},
        {1, 1e-320, "21474836.00%"},
        {inf, 1, "21474836.00%"},
        {nan, 1, "0.00%"},
        {1, nan, "0.00%"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StringUtil::toPercentString(c.part, c.total), QString::fromUtf8(c.expected))
            << c.part << " / " << c.total;
}

TEST(StringUtilTest, NumbersIgnoreTheMachineLocale)
{
    // Both the Qt default and the C locale are saved for restoring at the end; the setlocale
    // result is copied into a string because the next setlocale call may overwrite what it points
    // to.
    const QLocale previousLocale;
    const std::string previousCLocale = std::setlocale(LC_ALL, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing; QLocale covers the rest

    EXPECT_EQ(StringUtil::toPercentString(1, 8), QStringLiteral("12.50%"));
    EXPECT_EQ(StringUtil::toPercentString(12345, 1), QStringLiteral("1234500.00%"));
    qint64 value = 0;
    EXPECT_TRUE(StringUtil::toInt64(QStringLiteral("1234567"), &value, 10));
    EXPECT_EQ(value, 1234567);
    // A German thousands separator is rejected, so parsing does not follow the default locale.
    EXPECT_FALSE(StringUtil::toInt64(QStringLiteral("1.234.567"), &value, 10));

    // EXPECT failures do not end the test, so both locales are always restored here.
    std::setlocale(LC_ALL, previousCLocale.c_str());
    QLocale::setDefault(previousLocale);
}

} // namespace
