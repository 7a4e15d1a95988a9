/*
 * Tests the HostPort value. A default-constructed HostPort is null, while any constructed one is
 * not. isValid, toString and toHostPortString are checked. fromString splits at the last colon and
 * trims whitespace around both parts. It returns the null value for an empty part, for a port
 * outside 0..65535 and for a port that is not digits. Port 0 is accepted but not valid.
 */
#include "qtaux/qtaux_core/values/host_port.h"

#include <gtest/gtest.h>

namespace {

TEST(HostPortTest, DefaultAndValueConstruction)
{
    // The null value has an empty host and port 0, and prints as "HostPort[Null]".
    const HostPort null;
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(null.isValid());
    EXPECT_TRUE(null.host().isEmpty());
    EXPECT_EQ(null.port(), 0);
    EXPECT_EQ(null.toString(), QStringLiteral("HostPort[Null]"));

    // The value constructor never makes the null address, whatever it is given.
    const HostPort empty(QString(), 0);
    // An empty host with port 0 is not null: null-ness comes from how the value was made, not from
    // its contents.
    EXPECT_FALSE(empty.isNull());
    EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(empty.toString(), QStringLiteral("HostPort[m_host=, m_port=0]"));

    const HostPort hp(QStringLiteral("h"), 443);
    EXPECT_TRUE(hp.isValid());
    EXPECT_EQ(hp.toString(), QStringLiteral("HostPort[m_host=h, m_port=443]"));
    EXPECT_EQ(hp.toHostPortString(), QStringLiteral("h:443"));
    // toHostPortString adds no brackets, so an IPv6 host is joined as is.
    EXPECT_EQ(HostPort(QStringLiteral("::1"), 65535).toHostPortString(), QStringLiteral("::1:65535"));
}

TEST(HostPortTest, FromString)
{
    struct Case
    {
        const char *text;
        bool isNull;
        const char *host;
        quint16 port;
        bool isValid;
    };
    // Because the split is at the last ":", "::1:8080" keeps "::1" as its host. "[::1]" keeps its
    // brackets, and "::1" alone parses as host ":" and port 1. " :80" trims to an empty host and
    // is refused, and "h:80:" has an empty port.
    const Case cases[] = {
        {"example.org:443", false, "example.org", 443, true},
        {"::1:8080", false, "::1", 8080, true},
        {"[::1]:8080", false, "[::1]", 8080, true},
        {"fe80::1:22", false, "fe80::1", 22, true},
        {" h : 80 ", false, "h", 80, true},
        {"\th\t:\t65535\n", false, "h", 65535, true},
        {"h:0", false, "h", 0, false},
        {"h:", true, "", 0, false},
        {":80", true, "", 0, false},
        {"  :80", true, "", 0, false},
        {"h", true, "", 0, false},
        {"", true, "", 0, false},
        {"h:65536", true, "", 0, false},
        {"h:-1", true, "", 0, false},
        {"h:8o", true, "", 0, false},
        {"h:80:", true, "", 0, false},
        {"::1", false, ":", 1, true}, // the last ":" separates
    };
    for (const Case &c : cases) {
        const HostPort hp = HostPort::fromString(QString::fromUtf8(c.text));
        EXPECT_EQ(hp.isNull(), c.isNull) << c.text;
        EXPECT_EQ(hp.host(), QString::fromUtf8(c.host)) << c.text;
        EXPECT_EQ(hp.port(), c.port) << c.text;
        EXPECT_EQ(hp.isValid(), c.isValid) << c.text;
    }
}

TEST(HostPortTest, StringFormRoundTrips)
{
    // Round trips hold for these hosts because the port always follows the last colon, even after
    // an IPv6 host.
    for (const HostPort &hp : {HostPort(QStringLiteral("10.0.0.1"), 1), HostPort(QStringLiteral("::ffff:1.2.3.4"), 5000)}) {
        const HostPort back = HostPort::fromString(hp.toHostPortString());
        EXPECT_EQ(back.host(), hp.host());
        EXPECT_EQ(back.port(), hp.port());
        EXPECT_FALSE(back.isNull());
    }
}

} // namespace
