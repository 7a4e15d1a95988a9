/*
 * Checks the text-message enum wrappers. One built from a raw number outside its named values
 * gives that number, in signed form, as its name and logs one critical line. allValues() hands out
 * one shared set, listing issue types 1 to 7 and issue statuses 1 to 5 and 7. Comparisons and
 * FlatSet order go by the number.
 */
#include "persistent_data_entities/text_message/issue_status.h"
#include "persistent_data_entities/text_message/issue_type.h"
#include "persistent_data_entities/text_message/text_markup_type.h"
#include "persistent_data_entities/text_message/text_message_priority.h"
#include "persistent_data_entities/text_message/text_message_type.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(TextMessageEnums, NameOfARawNumberOutsideIsTheSignedNumber)
{
    struct Case
    {
        const char *what;
        std::function<QString()> name;
        QString expected;
    };
    // 200 does not fit a qint8 and wraps to -56; 6 is the number the issue statuses skip;
    // TextMessageType holds a qint16, so -300 keeps its value.
    const Case cases[] = {
        {"priority 9", [] { return TextMessagePriority(qint8(9)).name(); }, QStringLiteral("9")},
        {"markup from byte 200", [] { return TextMarkupType(qint8(200)).name(); }, QStringLiteral("-56")},
        {"issue status 6", [] { return IssueStatus(qint8(6)).name(); }, QStringLiteral("6")},
        {"issue type 0", [] { return IssueType(qint8(0)).name(); }, QStringLiteral("0")},
        {"message type 1", [] { return TextMessageType(qint16(1)).name(); }, QStringLiteral("1")},
        {"message type -300", [] { return TextMessageType(qint16(-300)).name(); }, QStringLiteral("-300")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(c.name().toStdString(), c.expected.toStdString());
        ASSERT_EQ(log.entries().size(), 1);
        EXPECT_EQ(log.entries().first().type, QtCriticalMsg);
        // The log line carries the same signed text as the name.
        EXPECT_EQ(log.entries().first().message.toStdString(), ("Unexpected m_value: " + c.expected).toStdString());
    }
}

TEST(TextMessageEnums, AllIssueTypesAndStatuses)
{
    QList<int> types;
    for (IssueType t : IssueType::allValues().values()) {
        types.append(t.value());
    }
    EXPECT_EQ(types, (QList<int>{1, 2, 3, 4, 5, 6, 7}));

    QList<int> statuses;
    for (IssueStatus s : IssueStatus::allValues().values()) {
        statuses.append(s.value());
    }
    EXPECT_EQ(statuses, (QList<int>{1, 2, 3, 4, 5, 7}));

    // Built once: every call hands out the same set.
    EXPECT_EQ(&IssueType::allValues(), &IssueType::allValues());
    EXPECT_EQ(&IssueStatus::allValues(), &IssueStatus::allValues());
}

TEST(TextMessageEnums, CompareByNumber)
{
    EXPECT_EQ(TextMessageType::fromInt(256), TextMessageType::Issue);
    EXPECT_NE(TextMessageType(TextMessageType::Issue), TextMessageType::Meeting);
    // Blocker has the smaller number of the two.
    EXPECT_LT(TextMessagePriority(TextMessagePriority::Blocker), TextMessagePriority::Trivial);
    // A set of issue statuses is ordered by number, whatever order it was given in.
    const FlatSet<IssueStatus> statuses{IssueStatus::Declined, IssueStatus::Backlog, IssueStatus::Done,
                                        IssueStatus::Backlog};
    EXPECT_EQ(statuses.values(),
              (QList<IssueStatus>{IssueStatus::Backlog, IssueStatus::Done, IssueStatus::Declined}));
}

} // namespace
