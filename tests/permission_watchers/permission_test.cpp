/*
 * Checks Permission's text form and equality. The rows expect a grant to print without its reason,
 * a denial to add its reason after a colon, and the text to end in exactly one full stop.
 */
#include "permission_watchers/permission.h"

#include <gtest/gtest.h>

namespace {

TEST(Permission, ToStringEndsWithOneFullStop)
{
    struct Row
    {
        Permission permission;
        const char *expected;
    };
    const Row rows[] = {
        {Permission(true), "Permission granted."},
        {Permission(false), "Permission denied."},
        {Permission(false, QStringLiteral("Issue expected")), "Permission denied: Issue expected."},
        {Permission(false, QStringLiteral("User not found by userId=7.")),
         "Permission denied: User not found by userId=7."},
        // A grant never shows a reason.
        {Permission(true, QStringLiteral("ignored")), "Permission granted."},
        // Only a final full stop counts; case matters nowhere.
        {Permission(false, QStringLiteral("a. b")), "Permission denied: a. b."},
    };
    for (const Row &row : rows) {
        // Converting to std::string makes EXPECT_EQ compare the text rather than a char pointer.
        EXPECT_EQ(row.permission.toString().toStdString(), row.expected);
    }
}

TEST(Permission, EqualityComparesFlagAndReasonCaseSensitively)
{
    // A denial built without a reason must equal one built with a null QString.
    EXPECT_EQ(Permission(false), Permission(false, QString()));
    EXPECT_EQ(Permission(false, QStringLiteral("x")), Permission(false, QStringLiteral("x")));
    EXPECT_NE(Permission(false, QStringLiteral("x")), Permission(false, QStringLiteral("X")));
    EXPECT_NE(Permission(false, QStringLiteral("x")), Permission(false));
    EXPECT_NE(Permission(true), Permission(false));
}

} // namespace
