// The measure of a JSON body taken before it is parsed: values and the bytes
// outside strings are counted as the parser would meet them, strings are
// stepped over whatever they hold, and counting stops past the limits.

#include "http_request_processor/impl/json_body_shape.h"

#include <gtest/gtest.h>

#include <QtCore/QList>

namespace {

using http_request_processor_impl::JsonBodyShape;

TEST(JsonBodyShapeTest, CountsValuesAndBytesOutsideStrings)
{
    struct Case
    {
        const char *name;
        QByteArray body;
        qsizetype values;
        qsizetype bytesOutsideStrings;
    };
    const QList<Case> cases = {
        {"empty", "", 0, 0},
        {"message", R"({"content":"Hello"})", 2, 7},
        {"login", R"({"userName": "a", "password": "b"})", 3, 16},
        {"every kind of value", R"([1, -2.5e3, true, false, null, "x", {}, []])", 9, 42},
        {"names are not values, nested strings are", R"({"a": {"b": 1, "c": ["d", "e"]}, "f": "g"})", 7, 35},
        {"quotes and backslashes escaped in a string", R"({"content":"a\"b\\","x":1})", 3, 12},
        // Its opening quote is outside, a closing one it lacks is not counted.
        {"a string that never ends", R"({"content":"abc)", 2, 5},
        {"not JSON at all", "hello world", 2, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const JsonBodyShape shape = JsonBodyShape::measure(c.body, 1000, 1000);
        EXPECT_EQ(shape.values, c.values);
        EXPECT_EQ(shape.bytesOutsideStrings, c.bytesOutsideStrings);
    }
}

TEST(JsonBodyShapeTest, StopsPastEitherLimit)
{
    QByteArray wide = "{";
    for (int i = 0; i < 100000; ++i) {
        wide += "\"k" + QByteArray::number(i) + "\":1,";
    }
    wide += R"("content":"x"})";
    JsonBodyShape shape = JsonBodyShape::measure(wide, 1024, 1 << 20);
    EXPECT_EQ(shape.values, 1025);
    EXPECT_LT(shape.bytesOutsideStrings, 1 << 20);

    // A long array of small values, and values deeper than the kinds kept.
    QByteArray deep = QByteArray(200, '[') + "1" + QByteArray(200, ']');
    EXPECT_EQ(JsonBodyShape::measure(deep, 1000, 1000).values, 201);
    EXPECT_EQ(JsonBodyShape::measure(deep, 100, 1000).values, 101);

    // Blank space counts as structure; the longest string as one value.
    const QByteArray blank = R"({"content":"x")" + QByteArray(70000, ' ') + "}";
    shape = JsonBodyShape::measure(blank, 1024, 65536);
    EXPECT_EQ(shape.bytesOutsideStrings, 65537);
    const QByteArray text = R"({"content":")" + QByteArray(4 * 1024 * 1024, 'a') + R"("})";
    shape = JsonBodyShape::measure(text, 1024, 65536);
    EXPECT_EQ(shape.values, 2);
    EXPECT_EQ(shape.bytesOutsideStrings, 7);
}

} // namespace
