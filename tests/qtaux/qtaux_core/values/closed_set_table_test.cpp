/*
 * Checks a compile-time table of member numbers and names built from one X-macro, which also
 * produces the enumerators of a small value class. The static_asserts test lookups while
 * compiling. The tests then check, at run time, name(), fromInt() and valuesAs<>() for members,
 * and for numbers outside the set they check the fallback, the critical log line and the caller's
 * function in that line. The last test covers concatLiterals.
 */
#include "qtaux/qtaux_core/text/literal_concat.h"
#include "qtaux/qtaux_core/values/closed_set_table.h"

#include "log_capture.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// The list is written once and expanded twice, once by QTAUX_CLOSED_SET_ENUMERATOR for the enum
// and once by QTAUX_CLOSED_SET_MEMBER for the table, so both carry the same numbers in the same
// order. That order, 3, -1, 7, is neither sorted nor contiguous, and valuesAs must keep it as
// written.
#define CLOSED_SET_TABLE_TEST_MEMBERS(X) \
    X(3, Three) \
    X(-1, MinusOne) \
    X(7, Seven)

class ClosedSetTableTestSet
{
public:
    // A signed 8-bit base type is enough for these members and holds MinusOne.
    enum Value : qint8 { CLOSED_SET_TABLE_TEST_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    constexpr ClosedSetTableTestSet(Value value) : m_value(value) {}

    Value value() const { return m_value; }

private:
    Value m_value;
};

// The table is constexpr, so the static_asserts below evaluate size(), contains() and find() while
// compiling.
constexpr qtaux::ClosedSetTable kClosedSetTableTestMembers{{CLOSED_SET_TABLE_TEST_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};

static_assert(kClosedSetTableTestMembers.size() == 3);
static_assert(kClosedSetTableTestMembers.contains(-1) && !kClosedSetTableTestMembers.contains(0));
static_assert(std::string_view(kClosedSetTableTestMembers.find(7)->name) == "Seven");
static_assert(ClosedSetTableTestSet::MinusOne == -1);

// The function a log line was written from, as the message handler sees it.
QString g_closedSetTableTestLoggedFunction;

// Only the function from the message context is kept. A null function pointer is stored as an
// empty string.
void closedSetTableTestHandler(QtMsgType, const QMessageLogContext &context, const QString &)
{
    g_closedSetTableTestLoggedFunction = QString::fromUtf8(context.function ? context.function : "");
}

QString closedSetTableTestNameFromHere(int value)
{
    // QTAUX_LOG_SITE is expanded here, so for a non-member value the logged context names this
    // function and not the table.
    return kClosedSetTableTestMembers.name(value, "Unexpected m_value:", QTAUX_LOG_SITE);
}

TEST(ClosedSetTable, NamesAndNumbersOfMembers)
{
    LogCapture log;
    EXPECT_EQ(kClosedSetTableTestMembers.name(3, "Unexpected m_value:", QTAUX_LOG_SITE), QStringLiteral("Three"));
    EXPECT_EQ(kClosedSetTableTestMembers.name(-1, "Unexpected m_value:", QTAUX_LOG_SITE), QStringLiteral("MinusOne"));
    EXPECT_EQ(kClosedSetTableTestMembers.fromInt(7, 3, "Unexpected value:", QTAUX_LOG_SITE), 7);
    EXPECT_TRUE(log.entries().isEmpty());

    QList<int> values;
    // Yields the members in table order as ClosedSetTableTestSet values.
    for (ClosedSetTableTestSet member : kClosedSetTableTestMembers.valuesAs<ClosedSetTableTestSet>()) {
        values.append(member.value());
    }
    EXPECT_EQ(values, (QList<int>{3, -1, 7}));
}

TEST(ClosedSetTable, OtherNumbersAreLoggedWithTheGivenTextAndFallBack)
{
    LogCapture log;
    // 4 is not a member, so fromInt returns the fallback 3 and logs "Unexpected intValue: 4".
    // name(-200) falls back to the number as decimal text.
    EXPECT_EQ(kClosedSetTableTestMembers.fromInt(4, 3, "Unexpected intValue:", QTAUX_LOG_SITE), 3);
    EXPECT_EQ(kClosedSetTableTestMembers.name(-200, "Unhandled case:", QTAUX_LOG_SITE), QStringLiteral("-200"));
    ASSERT_EQ(log.entries().size(), 2);
    EXPECT_EQ(log.entries().at(0).type, QtCriticalMsg);
    EXPECT_EQ(log.entries().at(0).message, QStringLiteral("Unexpected intValue: 4"));
    EXPECT_EQ(log.entries().at(1).type, QtCriticalMsg);
    EXPECT_EQ(log.entries().at(1).message, QStringLiteral("Unhandled case: -200"));
}

// The log line names the caller, not the table, as a qCritical() in the
// caller would.
TEST(ClosedSetTable, LogLineCarriesTheCallersFunction)
{
    // The handler is installed around this one call only and then restored. 0 is not a member, so
    // the call logs, and the global holds that call's function.
    const QtMessageHandler previous = qInstallMessageHandler(closedSetTableTestHandler);
    closedSetTableTestNameFromHere(0);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_closedSetTableTestLoggedFunction.contains(QStringLiteral("closedSetTableTestNameFromHere")))
        << g_closedSetTableTestLoggedFunction.toStdString();
}

TEST(LiteralConcat, JoinsLiteralsAtCompileTime)
{
    static constexpr char table[] = "ATTACHMENT_UPLOAD_TASK";
    // The joined array's size counts one terminating null, the same as sizeof applied to the whole
    // literal.
    static constexpr auto sql = qtaux::concatLiterals("SELECT * FROM ", table, " WHERE ID = ?");
    static_assert(sql.size() == sizeof("SELECT * FROM ATTACHMENT_UPLOAD_TASK WHERE ID = ?"));
    EXPECT_STREQ(sql.data(), "SELECT * FROM ATTACHMENT_UPLOAD_TASK WHERE ID = ?");
    static constexpr auto empty = qtaux::concatLiterals("", "");
    EXPECT_STREQ(empty.data(), "");
}

} // namespace
