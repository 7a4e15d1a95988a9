/*
 * Tests htmlToPlainText, which removes tags and, when its flag is set, decodes character
 * references. Also tests decodeHtmlEntity, which decodes a single reference or returns an empty
 * string. A parameter table covers named and numeric references, references that must stay as
 * written, unclosed tags and comments. Another test checks the named-entity table's case rules,
 * and a last one feeds MarkdownUtil output through the converter to show that paragraphs end in
 * line feeds.
 */
#include "kestro_server_core/push/html_to_plain_text.h"
#include "qtaux/qtaux_core/text/markdown_util.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace html_to_plain_text_test {

// One conversion: the case name used as test suffix, the input HTML, whether references are
// decoded, and the expected plain text.
struct ConversionCase
{
    const char *name;
    QString html;
    bool decode;
    QString expected;
};

class HtmlToPlainTextTest : public ::testing::TestWithParam<ConversionCase>
{
};

TEST_P(HtmlToPlainTextTest, Converts)
{
    EXPECT_EQ(htmlToPlainText(GetParam().html, GetParam().decode), GetParam().expected);
}

// Named references are case sensitive and unknown ones pass through. Numeric ones take decimal or
// x/X hex forms, but zero, negative, above U+10FFFF, non-digit and lone-surrogate values stay as
// written, while U+10FFFF itself decodes. A final reference without its semicolon still decodes,
// while an ampersand followed by a space leaves the rest untouched, tags included. An unclosed tag
// drops everything from its '<', and a comment ends at its first '>', so 'a<!-- x > y -->b' keeps
// ' y -->b'. With decoding off, tags still go but references stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlToPlainTextTest,
    ::testing::Values(
        ConversionCase{"TagsDroppedReferencesDecoded", "a &amp; <b>b</b>", true, "a & b"},
        ConversionCase{"LessAndGreaterInParagraph", "<p>1 &lt; 2 &gt; 0</p>", true, "1 < 2 > 0"},
        ConversionCase{"UpperCaseNameStays", "&AMP; x", true, "&AMP; x"},
        ConversionCase{"UnknownNameStays", "&bogus; x", true, "&bogus; x"},
        ConversionCase{"Decimal", "&#65;", true, "A"},
        ConversionCase{"HexLower", "&#x41;", true, "A"},
        ConversionCase{"HexUpper", "&#X41;", true, "A"},
        ConversionCase{"AstralCodePoint", "&#128512;", true, QString::fromUtf8("\xF0\x9F\x98\x80")},
        ConversionCase{"ZeroStays", "&#0;", true, "&#0;"},
        ConversionCase{"NegativeStays", "&#-65;", true, "&#-65;"},
        ConversionCase{"AboveUnicodeStays", "&#1114112;", true, "&#1114112;"},
        ConversionCase{"LargestCodePoint", "&#x10FFFF;", true, QString::fromUcs4(U"\U0010FFFF", 1)},
        ConversionCase{"NonDigitsStay", "&#12ab;", true, "&#12ab;"},
        ConversionCase{"LoneSurrogateStays", "&#xD800;", true, "&#xD800;"},
        ConversionCase{"LangRang", "&lang;&rang;", true, QString(QChar(0x3008)) + QChar(0x3009)},
        ConversionCase{"Apos", "it&apos;s", true, "it's"},
        ConversionCase{"NbspIsNotASpace", "a&nbsp;b", true, QString("a") + QChar(0x00A0) + "b"},
        ConversionCase{"AmpWithoutSemicolonAtEnd", "x &amp", true, "x &"},
        ConversionCase{"BareAmpersandTakesTheRest", "a & <b>b</b>", true, "a & <b>b</b>"},
        ConversionCase{"UnclosedTagDropsTheRest", "keep <b unclosed", true, "keep "},
        ConversionCase{"BreakGivesNothing", "<br>", true, ""},
        ConversionCase{"CommentEndsAtFirstGreater", "a<!-- x > y -->b", true, "a y -->b"},
        ConversionCase{"WhiteSpaceKept", "  a \n b  ", true, "  a \n b  "},
        ConversionCase{"DecodingOff", "<i>&amp;&lt;</i>", false, "&amp;&lt;"},
        ConversionCase{"Empty", "", true, ""}),
    [](const ::testing::TestParamInfo<ConversionCase> &info) { return info.param.name; });

// Each listed name must yield exactly one character; &Dagger; and &dagger; differ, &Euro; is
// unknown, and a bare or digitless reference gives an empty result.
TEST(HtmlEntityTableTest, AllNamesDecodeToOneCharacterAndAreCaseSensitive)
{
    const QStringList names = {"AElig", "Aacute", "Dagger", "dagger", "euro", "zwnj", "thetasym", "sup1", "sup",
                               "upsih", "piv", "weierp", "alefsym", "crarr", "quot", "lt", "gt", "amp"};
    for (const QString &name : names) {
        const QString decoded = decodeHtmlEntity("&" + name + ";");
        EXPECT_EQ(decoded.size(), 1) << name.toStdString();
    }
    EXPECT_EQ(decodeHtmlEntity("&Dagger;"), QString(QChar(0x2021)));
    EXPECT_EQ(decodeHtmlEntity("&dagger;"), QString(QChar(0x2020)));
    EXPECT_EQ(decodeHtmlEntity("&euro;"), QString(QChar(0x20AC)));
    EXPECT_TRUE(decodeHtmlEntity("&Euro;").isEmpty());
    EXPECT_TRUE(decodeHtmlEntity("&").isEmpty());
    EXPECT_TRUE(decodeHtmlEntity("&#;").isEmpty());
    EXPECT_TRUE(decodeHtmlEntity("&#x;").isEmpty());
    EXPECT_EQ(decodeHtmlEntity("&# 65 ;"), "A") << "white space around the digits is allowed";
}

TEST(HtmlToPlainTextMarkdownTest, RenderedParagraphsKeepTheirLineFeeds)
{
    EXPECT_EQ(htmlToPlainText(MarkdownUtil::toHtml("hello"), true), "hello\n");
    // A blank line between paragraphs collapses to one break: 'one', blank line, 'two' becomes
    // 'one\ntwo\n'.
    EXPECT_EQ(htmlToPlainText(MarkdownUtil::toHtml("one\n\ntwo"), true), "one\ntwo\n");
    // The renderer writes the text's own ampersands, quotes and brackets as references.
    EXPECT_EQ(htmlToPlainText(MarkdownUtil::toHtml("a & \"b\" 1 < 2"), true), "a & \"b\" 1 < 2\n");
}

} // namespace html_to_plain_text_test
