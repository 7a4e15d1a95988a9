#pragma once

#include "log_capture.h"
#include "qstring_printer.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

// One closed set (an enumeration whose numbers are stored or sent) seen through
// ints, so that every such set runs through the same checks: checkClosedSet().
struct ClosedSetCase
{
    const char *enumeration;
    std::function<int(int)> fromInt;       // E::fromInt(n) as a number; empty when E has no fromInt
    std::function<QString(int)> nameOfRaw; // name() of E built from the raw number n
    std::function<int(int)> asRaw;         // n as the raw type keeps it (200 as qint8 is -56)
    std::vector<std::pair<int, const char *>> members; // every member: number and name
    std::vector<int> outside;              // numbers that are not members
    int fallback;                          // what fromInt makes of them
    const char *fromIntText;               // what fromInt logs for them, e.g. "Unexpected value:"
    const char *nameText;                  // what name() logs for them, e.g. "Unexpected m_value:"
};

// A case for E, whose raw constructor takes Raw and whose fromInt(n).value()
// gives the number.
template<typename E, typename Raw>
ClosedSetCase closedSetCase(const char *enumeration, std::vector<std::pair<int, const char *>> members,
                            std::vector<int> outside, int fallback, const char *fromIntText, const char *nameText)
{
    return ClosedSetCase{enumeration,
                         [](int n) { return int(E::fromInt(n).value()); },
                         [](int n) { return E(static_cast<Raw>(n)).name(); },
                         [](int n) { return int(static_cast<Raw>(n)); },
                         std::move(members),
                         std::move(outside),
                         fallback,
                         fromIntText,
                         nameText};
}

// A case for E without fromInt: only the names are checked.
template<typename E, typename Raw>
ClosedSetCase closedSetNamesCase(const char *enumeration, std::vector<std::pair<int, const char *>> members,
                                 std::vector<int> outside, const char *nameText)
{
    return ClosedSetCase{enumeration,
                         {},
                         [](int n) { return E(static_cast<Raw>(n)).name(); },
                         [](int n) { return int(static_cast<Raw>(n)); },
                         std::move(members),
                         std::move(outside),
                         0,
                         nullptr,
                         nameText};
}

// Members: fromInt gives the number back and name() the member's name, with no
// log line. Every outside number: fromInt logs exactly "<fromIntText> <n>" at
// critical level and gives the fallback; name() of the raw number logs exactly
// "<nameText> <raw n>" at critical level and gives the raw number in decimal.
inline void checkClosedSet(const ClosedSetCase &c)
{
    SCOPED_TRACE(c.enumeration);
    for (const auto &[number, name] : c.members) {
        SCOPED_TRACE(number);
        LogCapture log;
        if (c.fromInt) {
            EXPECT_EQ(c.fromInt(number), number);
        }
        EXPECT_EQ(c.nameOfRaw(number), QString::fromLatin1(name));
        EXPECT_TRUE(log.entries().isEmpty());
    }
    for (int number : c.outside) {
        SCOPED_TRACE(number);
        if (c.fromInt) {
            LogCapture log;
            EXPECT_EQ(c.fromInt(number), c.fallback);
            ASSERT_EQ(log.entries().size(), 1);
            EXPECT_EQ(log.entries().at(0).type, QtCriticalMsg);
            EXPECT_EQ(log.entries().at(0).message, QStringLiteral("%1 %2").arg(QLatin1String(c.fromIntText)).arg(number));
        }
        LogCapture log;
        const int raw = c.asRaw(number);
        EXPECT_EQ(c.nameOfRaw(number), QString::number(raw));
        ASSERT_EQ(log.entries().size(), 1);
        EXPECT_EQ(log.entries().at(0).type, QtCriticalMsg);
        EXPECT_EQ(log.entries().at(0).message, QStringLiteral("%1 %2").arg(QLatin1String(c.nameText)).arg(raw));
    }
}
