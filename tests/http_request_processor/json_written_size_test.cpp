// The size of a JSON reply counted without writing it, against what the
// writer really writes.

#include "http_request_processor/impl/json_written_size.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QString>

#include <gtest/gtest.h>

#include <limits>

namespace {

namespace web = http_request_processor_impl;

TEST(JsonWrittenSizeTest, StringsCountTheBytesSentNotTheCharacters)
{
    const QChar highSurrogate(char16_t(0xd83d));
    const QChar lowSurrogate(char16_t(0xde00));
    struct Case
    {
        const char *name;
        QString text;
        qint64 bytes;
    };
    const Case cases[] = {
        {"empty", QString(), 0},
        {"plain", QStringLiteral("hello"), 5},
        {"U+0001 escaped as \\u0001", QString(1000, QChar(char16_t(1))), 6000},
        {"a quote escaped", QString(1000, QLatin1Char('"')), 2000},
        {"a backslash escaped", QStringLiteral("\\\\"), 4},
        {"short escapes", QStringLiteral("\b\f\n\r\t"), 10},
        {"U+001F and U+007F", QStringLiteral("\x1f\x7f"), 7},
        {"two UTF-8 bytes", QString(1000, QChar(char16_t(0xe9))), 2000},
        {"three UTF-8 bytes", QString(1000, QChar(char16_t(0x20ac))), 3000},
        {"a surrogate pair: four bytes", QString(highSurrogate) + lowSurrogate, 4},
        {"a lone high surrogate escaped", QString(highSurrogate) + QLatin1Char('a'), 7},
        {"a lone low surrogate escaped", QString(lowSurrogate), 6},
        {"a high surrogate at the end escaped", QStringLiteral("a") + highSurrogate, 7},
        {"a mix", QStringLiteral("a\"b\x01\u00e9\u20ac"), 1 + 2 + 1 + 6 + 2 + 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(web::JsonWrittenSize::ofStringContent(c.text), c.bytes);
        // What the writer sends for it, without the quotes and the document around it.
        const QJsonObject document{{QStringLiteral("k"), c.text}};
        const qint64 written = QJsonDocument(document).toJson(QJsonDocument::Indented).size();
        const qint64 around = QJsonDocument(QJsonObject{{QStringLiteral("k"), QString()}}).toJson().size();
        EXPECT_EQ(written - around, c.bytes);
        EXPECT_EQ(web::JsonWrittenSize::ofDocument(document), written);
    }
}

TEST(JsonWrittenSizeTest, DocumentsAreCountedAsWritten)
{
    const QJsonObject nested{{QStringLiteral("x"), true}, {QStringLiteral("y"), QJsonArray{1, 2, QJsonObject{}}}};
    const QJsonObject cases[] = {
        {},
        {{QStringLiteral("a"), 1}},
        {{QStringLiteral("empty array"), QJsonArray()}, {QStringLiteral("empty object"), QJsonObject()}},
        {{QStringLiteral("true"), true}, {QStringLiteral("false"), false}, {QStringLiteral("null"), QJsonValue()}},
        {{QStringLiteral("int64"), std::numeric_limits<qint64>::min()},
         {QStringLiteral("big"), std::numeric_limits<qint64>::max()},
         {QStringLiteral("negative"), -42}},
        {{QStringLiteral("real"), 1.5}, {QStringLiteral("tiny"), 1e-300}, {QStringLiteral("whole"), 3.0}},
        {{QStringLiteral("nested"), QJsonArray{nested, nested, QJsonArray{QJsonArray{}}}}},
        {{QStringLiteral("key \"quoted\" \x01"), QStringLiteral("\u00e9\x02")}},
    };
    for (const QJsonObject &c : cases) {
        const QByteArray written = QJsonDocument(c).toJson(QJsonDocument::Indented);
        SCOPED_TRACE(written.toStdString());
        EXPECT_EQ(web::JsonWrittenSize::ofDocument(c), written.size());
    }

    // An element of an array: its share of the array's bytes, one more than
    // the last element's.
    const QJsonArray elements{nested, QStringLiteral("\x01"), 7};
    qint64 sum = 0;
    for (const QJsonValue &element : elements) {
        sum += web::JsonWrittenSize::ofArrayElement(element, 1);
    }
    const qint64 withElements = QJsonDocument(QJsonObject{{QStringLiteral("list"), elements}}).toJson().size();
    const qint64 withoutElements = QJsonDocument(QJsonObject{{QStringLiteral("list"), QJsonArray()}}).toJson().size();
    EXPECT_EQ(withElements - withoutElements, sum - 1);
}

} // namespace
