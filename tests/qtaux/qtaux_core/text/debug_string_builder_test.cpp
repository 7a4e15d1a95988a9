#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QSize>

#include <gtest/gtest.h>

namespace {

// Small records that print themselves the way every record of the system does.
namespace sample {

struct Properties
{
    QString m_name = QStringLiteral("n");

    QString toString() const
    {
        DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(
            QStringLiteral("sample::Properties::toString")));
        builder.add(QStringLiteral("m_name"), m_name);
        return builder.toString();
    }
};

struct Base
{
    bool m_isNull = true;
    qint64 m_id = 0;

    virtual ~Base() = default;
    virtual QString toString() const
    {
        DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("sample::Base::toString")));
        builder.addBool(QStringLiteral("m_isNull"), m_isNull);
        builder.add(QStringLiteral("m_id"), QString::number(m_id));
        return builder.toString();
    }
};

// Adds nothing of its own.
struct Empty : Base
{
    QString toString() const override
    {
        DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("sample::Empty::toString")),
                                   Base::toString());
        return builder.toString();
    }
};

struct Derived : Base
{
    bool m_flag = false;
    QList<qint64> m_ids;
    Properties m_properties;

    QString toString() const override
    {
        DebugStringBuilder builder(
            StringUtil::shortClassNameFromFullMethodName(QStringLiteral("sample::Derived::toString")), Base::toString());
        builder.addBool(QStringLiteral("m_flag"), m_flag);
        builder.addInt64List(QStringLiteral("m_ids"), m_ids);
        builder.add(QStringLiteral("m_properties.toString()"), m_properties.toString());
        return builder.toString();
    }
};

} // namespace sample

TEST(DebugStringBuilderTest, RecordsPrintNullStateBaseMembersAndNestedRecords)
{
    sample::Base base;
    EXPECT_EQ(base.toString(), QStringLiteral("Base[Null]"));
    base.m_isNull = false;
    base.m_id = 5;
    EXPECT_EQ(base.toString(), QStringLiteral("Base[m_id=5]"));

    sample::Empty empty;
    EXPECT_EQ(empty.toString(), QStringLiteral("Empty[Null]"));
    empty.m_isNull = false;
    empty.m_id = -7;
    EXPECT_EQ(empty.toString(), QStringLiteral("Empty[m_id=-7]"));

    sample::Derived derived;
    // A null base is only an unlabelled value here: the null test looks at a first "m_isNull" entry alone.
    EXPECT_EQ(derived.toString(), QStringLiteral("Derived[Null, m_flag=false, m_ids={}, m_properties=Properties[m_name=n]]"));
    derived.m_isNull = false;
    derived.m_id = 3;
    derived.m_flag = true;
    derived.m_ids = {3, -8, 9223372036854775807LL};
    EXPECT_EQ(derived.toString(),
              QStringLiteral("Derived[m_id=3, m_flag=true, m_ids={3,-8,9223372036854775807}, m_properties=Properties[m_name=n]]"));
}

TEST(DebugStringBuilderTest, NullEntryRules)
{
    {
        DebugStringBuilder builder(QStringLiteral("User"));
        builder.addBool(QStringLiteral("m_isNull"), true);
        builder.add(QStringLiteral("m_userId"), QStringLiteral("4"));
        EXPECT_EQ(builder.toString(), QStringLiteral("User[Null]"));
    }
    {
        DebugStringBuilder builder(QStringLiteral("User"));
        builder.addBool(QStringLiteral("m_isNull"), false);
        EXPECT_EQ(builder.toString(), QStringLiteral("User[]"));
    }
    {
        // Not first: printed like any other entry.
        DebugStringBuilder builder(QStringLiteral("User"));
        builder.add(QStringLiteral("m_userId"), QStringLiteral("4"));
        builder.addBool(QStringLiteral("m_isNull"), true);
        EXPECT_EQ(builder.toString(), QStringLiteral("User[m_userId=4, m_isNull=true]"));
    }
    {
        // Only the exact label and the exact value count.
        DebugStringBuilder builder(QStringLiteral("Event"));
        builder.addBool(QStringLiteral("isNull()"), true);
        builder.add(QStringLiteral("m_isNull"), QStringLiteral("TRUE"));
        EXPECT_EQ(builder.toString(), QStringLiteral("Event[isNull()=true, m_isNull=TRUE]"));
    }
    EXPECT_EQ(DebugStringBuilder(QStringLiteral("Thing")).toString(), QStringLiteral("Thing[]"));
}

TEST(DebugStringBuilderTest, BaseTexts)
{
    struct Case
    {
        const char *baseText;
        const char *expected;
    };
    const Case cases[] = {
        {"Response[m_requestId=5]", "LogoutResponse[m_requestId=5, m_x=1]"},
        {"Response[Null]", "LogoutResponse[Null, m_x=1]"},
        {"Response[]", "LogoutResponse[m_x=1]"}, // empty inner part adds no separator
        {"R[a=[1], b=2]", "LogoutResponse[a=[1], b=2, m_x=1]"}, // first "[" to the final "]"
        {"[a=1]", "LogoutResponse[[a=1], m_x=1]"},       // "[" at index 0: kept whole
        {"Response[a=1", "LogoutResponse[Response[a=1, m_x=1]"}, // no final "]": kept whole
        {"plain", "LogoutResponse[plain, m_x=1]"},
        {"", "LogoutResponse[m_x=1]"},
    };
    for (const Case &c : cases) {
        DebugStringBuilder builder(QStringLiteral("LogoutResponse"), QString::fromUtf8(c.baseText));
        builder.add(QStringLiteral("m_x"), QStringLiteral("1"));
        EXPECT_EQ(builder.toString(), QString::fromUtf8(c.expected)) << c.baseText;
    }

    // A subclass that adds nothing passes a null base through.
    EXPECT_EQ(DebugStringBuilder(QStringLiteral("LogoutResponse"), QStringLiteral("Response[Null]")).toString(),
              QStringLiteral("LogoutResponse[Null]"));
}

TEST(DebugStringBuilderTest, LabelsAndTypedValues)
{
    DebugStringBuilder builder(QStringLiteral("C"));
    builder.add(QStringLiteral("m_properties.toString()"), QStringLiteral("P[]"));
    builder.add(QStringLiteral("m_status.name()"), QStringLiteral("Active"));
    builder.add(QStringLiteral("m_dateTimeDuration.toDebugString()"), QStringLiteral("D[Null]"));
    builder.add(QStringLiteral(".toString()"), QStringLiteral("bare")); // label becomes empty
    builder.add(QStringLiteral("m_text"), QStringLiteral("a, b=\"c\"\n")); // values are not escaped
    builder.add(QStringLiteral("m_empty"), QString());
    builder.addCString(QStringLiteral("m_cString"), "gr\xC3\xBC\xC3\x9F");
    builder.addCString(QStringLiteral("m_nullCString"), nullptr);
    builder.addSize(QStringLiteral("m_size"), QSize(640, 480));
    builder.addSize(QStringLiteral("m_invalidSize"), QSize());
    builder.addInt64List(QStringLiteral("m_one"), {42});
    builder.addInt16List(QStringLiteral("m_types"), {-32768, 0, 32767});
    EXPECT_EQ(builder.toString(),
              QString::fromUtf8("C[m_properties=P[], m_status.name()=Active, m_dateTimeDuration.toDebugString()=D[Null], "
                                "bare, m_text=a, b=\"c\"\n, m_empty=, m_cString=gr\xC3\xBC\xC3\x9F, m_nullCString=, "
                                "m_size=QSize[640x480], m_invalidSize=QSize[-1x-1], m_one={42}, "
                                "m_types={-32768,0,32767}]"));
}

// A client's text reaches log lines through these texts: a long value keeps
// its start and notes its length, and a text with many entries stops a little
// past its limit.
TEST(DebugStringBuilderTest, LongValuesAndManyEntriesAreCut)
{
    const qsizetype limit = DebugStringBuilder::kTextLimit;
    const QString prefix = QStringLiteral("C[m_text=");

    // Just within the limit: printed whole.
    const qsizetype valueLimit = DebugStringBuilder::kValueLimit;
    DebugStringBuilder atLimit(QStringLiteral("C"));
    atLimit.add(QStringLiteral("m_text"), QString(valueLimit, QLatin1Char('a')));
    EXPECT_EQ(atLimit.toString(), prefix + QString(valueLimit, QLatin1Char('a')) + QStringLiteral("]"));

    // A huge value keeps its start and notes its length; nothing after it
    // pushes the text past the limit.
    DebugStringBuilder huge(QStringLiteral("C"));
    huge.add(QStringLiteral("m_text"), QString(16 * 1024 * 1024, QLatin1Char('a')));
    huge.add(QStringLiteral("m_id"), QStringLiteral("7"));
    const QString hugeText = huge.toString();
    EXPECT_TRUE(hugeText.startsWith(prefix + QStringLiteral("aaaa")));
    EXPECT_TRUE(hugeText.contains(QStringLiteral(".. (16777216 characters)")));
    EXPECT_LT(hugeText.size(), limit + 64);

    // A cut never leaves half of a character outside the basic plane.
    QString pairs(valueLimit - 1, QLatin1Char('a'));
    pairs += QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
    DebugStringBuilder surrogates(QStringLiteral("C"));
    surrogates.add(QStringLiteral("m_text"), pairs);
    EXPECT_EQ(surrogates.toString(), prefix + QString(valueLimit - 1, QLatin1Char('a')) + QStringLiteral(".. (")
                                         + QString::number(pairs.size()) + QStringLiteral(" characters)]"));

    // Many entries stop a little past the limit.
    DebugStringBuilder many(QStringLiteral("C"));
    for (int i = 0; i < 100000; ++i)
        many.add(QStringLiteral("m_id"), QString::number(i));
    const QString manyText = many.toString();
    EXPECT_LT(manyText.size(), limit + 64);
    EXPECT_TRUE(manyText.endsWith(QStringLiteral(" more]"))) << manyText.right(40).toStdString();

    // So do a few entries that are each long.
    DebugStringBuilder few(QStringLiteral("C"));
    for (int i = 0; i < 3; ++i)
        few.add(QStringLiteral("m_text"), QString(limit - 10, QLatin1Char('b')));
    EXPECT_LT(few.toString().size(), limit + 64);
}

} // namespace
