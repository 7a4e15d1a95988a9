/*
 * Checks that StorageException keeps its where and what texts exactly as given, and that toString
 * joins them as "StorageException at <where> - <what>" with no trimming, escaping or extra
 * separator, even when either text is empty or holds spaces, dashes or newlines. A last test
 * throws one and catches it by const reference.
 */
#include "storage_test_support.h"

#include "storage/storage_interface/storage_exception.h"

#include <gtest/gtest.h>

namespace {

struct ExceptionTextCase
{
    const char *name;
    QString where;
    QString what;
    QString expected;

    // Lets gtest print a failing case by its name instead of as a dump of its bytes.
    friend void PrintTo(const ExceptionTextCase &c, std::ostream *out) { *out << c.name; }
};

class StorageExceptionTextTest : public testing::TestWithParam<ExceptionTextCase>
{
};

TEST_P(StorageExceptionTextTest, JoinsPrefixWhereAndWhatWithNothingElse)
{
    const ExceptionTextCase &c = GetParam();
    const StorageException exception(c.where, c.what);
    EXPECT_EQ(exception.where(), c.where);
    EXPECT_EQ(exception.what(), c.what);
    EXPECT_EQ(exception.toString(), c.expected);
}

// The name generator turns each case's name into its test name, for example
// Cases/StorageExceptionTextTest.emptyWhat.
INSTANTIATE_TEST_SUITE_P(
    Cases, StorageExceptionTextTest,
    testing::Values(
        ExceptionTextCase{"typical", QStringLiteral("storage_impl::UserDaoImpl::findUserByUserId:42"),
                          QStringLiteral("constraint failed"),
                          QStringLiteral("StorageException at storage_impl::UserDaoImpl::findUserByUserId:42"
                                         " - constraint failed")},
        ExceptionTextCase{"emptyWhat", QStringLiteral("StorageImpl::StorageImpl:7"), QString(),
                          QStringLiteral("StorageException at StorageImpl::StorageImpl:7 - ")},
        ExceptionTextCase{"textsKeptVerbatim", QStringLiteral(" a:1 "), QStringLiteral("x - y\n"),
                          QStringLiteral("StorageException at  a:1  - x - y\n")},
        ExceptionTextCase{"bothEmpty", QString(), QString(), QStringLiteral("StorageException at  - ")}),
    [](const testing::TestParamInfo<ExceptionTextCase> &info) { return std::string(info.param.name); });

TEST(StorageException, IsThrownAndCaughtByValue)
{
    try {
        throw StorageException(QStringLiteral("w:1"), QStringLiteral("boom"));
    } catch (const StorageException &exception) {
        EXPECT_EQ(exception.toString(), QStringLiteral("StorageException at w:1 - boom"));
        return;
    }
    // Reached only when nothing was thrown, because the handler returns.
    FAIL() << "not caught";
}

} // namespace
