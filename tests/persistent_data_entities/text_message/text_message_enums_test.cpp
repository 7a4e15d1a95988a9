#include "persistent_data_entities/src/text_message/issue_status.h"
#include "persistent_data_entities/src/text_message/issue_type.h"
#include "persistent_data_entities/src/text_message/text_markup_type.h"
#include "persistent_data_entities/src/text_message/text_message_priority.h"
#include "persistent_data_entities/src/text_message/text_message_type.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One enumeration seen through ints, so that the five can share one table.
struct EnumCase
{
    const char *enumeration;
    std::function<int(int)> fromInt;                // fromInt(n).value()
    std::function<std::string(int)> nameOfRaw;      // name() of the raw number
    std::vector<std::pair<int, std::string>> members; // number and the name the web API writes
    std::vector<int> outside;                         // numbers that are not members
    int fallback;
};

template<typename E, typename Raw>
EnumCase makeCase(const char *enumeration, std::vector<std::pair<int, std::string>> members,
                  std::vector<int> outside, int fallback)
{
    return EnumCase{
        enumeration,
        [](int n) { return int(E::fromInt(n).value()); },
        [](int n) { return E(static_cast<Raw>(n)).name().toStdString(); },
        std::move(members),
        std::move(outside),
        fallback,
    };
}

std::vector<EnumCase> enumCases()
{
    return {
        makeCase<TextMessageType, qint16>("TextMessageType", {{0, "Regular"}, {256, "Issue"}, {512, "Meeting"}},
                                          {1, 2, 255, 257, 768, -1}, 0),
        makeCase<TextMarkupType, qint8>(
            "TextMarkupType",
            {{1, "TextPlain"}, {2, "TextHtml"}, {3, "TextMarkdown"}, {4, "TextCode"}, {5, "TextLatex"}},
            {0, 6, -1}, 1),
        makeCase<TextMessagePriority, qint8>("TextMessagePriority",
                                             {{0, "Blocker"},
                                              {1, "Critical"},
                                              {2, "High"},
                                              {3, "Normal"},
                                              {4, "Low"},
                                              {5, "Trivial"}},
                                             {6, 9, -1}, 3),
        makeCase<IssueType, qint8>("IssueType",
                                   {{1, "Task"},
                                    {2, "Subtask"},
                                    {3, "Bug"},
                                    {4, "Epic"},
                                    {5, "Story"},
                                    {6, "FeatureRequest"},
                                    {7, "MergeRequest"}},
                                   {0, 8, -1}, 1),
        makeCase<IssueStatus, qint8>(
            "IssueStatus",
            {{1, "Backlog"}, {2, "ToDo"}, {3, "InProgress"}, {4, "ToVerify"}, {5, "Done"}, {7, "Declined"}},
            {0, 6, 8, -1}, 1),
    };
}

TEST(TextMessageEnums, MembersFallbacksAndNames)
{
    for (const EnumCase &c : enumCases()) {
        SCOPED_TRACE(c.enumeration);
        for (const auto &[number, name] : c.members) {
            SCOPED_TRACE(number);
            LogCapture log;
            EXPECT_EQ(c.fromInt(number), number);
            EXPECT_EQ(c.nameOfRaw(number), name);
            EXPECT_TRUE(log.entries().isEmpty());
        }
        for (int number : c.outside) {
            SCOPED_TRACE(number);
            LogCapture log;
            EXPECT_EQ(c.fromInt(number), c.fallback);
            ASSERT_EQ(log.entries().size(), 1);
            EXPECT_EQ(log.entries().first().type, QtCriticalMsg);
            EXPECT_EQ(log.entries().first().message, QStringLiteral("Unexpected value: %1").arg(number));
        }
    }
}

TEST(TextMessageEnums, NameOfARawNumberOutsideIsTheSignedNumber)
{
    struct Case
    {
        const char *what;
        std::function<QString()> name;
        QString expected;
    };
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
    EXPECT_LT(TextMessagePriority(TextMessagePriority::Blocker), TextMessagePriority::Trivial);
    // A set of issue statuses is ordered by number, whatever order it was given in.
    const FlatSet<IssueStatus> statuses{IssueStatus::Declined, IssueStatus::Backlog, IssueStatus::Done,
                                        IssueStatus::Backlog};
    EXPECT_EQ(statuses.values(),
              (QList<IssueStatus>{IssueStatus::Backlog, IssueStatus::Done, IssueStatus::Declined}));
}

} // namespace
