/*
 * Pins the exact HTML that MarkdownUtil::toHtml produces. Empty input gives a null string, and
 * GitHub-style tables, strikethrough, task lists and autolinks render as usual. Raw HTML and
 * comments come out escaped, and links with a script-capable or disallowed scheme get an empty
 * address. Each case compares the whole output, trailing newline included.
 */
#include "qtaux/qtaux_core/text/markdown_util.h"

#include <gtest/gtest.h>

namespace {

TEST(MarkdownUtilTest, EmptyInputIsNull)
{
    EXPECT_TRUE(MarkdownUtil::toHtml(QString()).isNull());
    // An empty but non-null string is treated like a null one.
    EXPECT_TRUE(MarkdownUtil::toHtml(QStringLiteral("")).isNull());
}

TEST(MarkdownUtilTest, GithubDialect)
{
    struct Case
    {
        const char *markdown;
        const char *html;
    };
    const Case cases[] = {
        {"**bold** _it_", "<p><strong>bold</strong> <em>it</em></p>\n"},
        {"~~gone~~", "<p><del>gone</del></p>\n"},
        {"| a | b |\n|---|---|\n| 1 | 2 |",
         "<table>\n<thead>\n<tr>\n<th>a</th>\n<th>b</th>\n</tr>\n</thead>\n<tbody>\n<tr>\n<td>1</td>\n<td>2</td>\n"
         "</tr>\n</tbody>\n</table>\n"},
        {"- [x] done\n- [ ] todo",
         "<ul>\n<li class=\"task-list-item\"><input type=\"checkbox\" class=\"task-list-item-checkbox\" disabled "
         "checked>done</li>\n<li class=\"task-list-item\"><input type=\"checkbox\" class=\"task-list-item-checkbox\" "
         "disabled>todo</li>\n</ul>\n"},
        {"see www.example.com", "<p>see <a href=\"http://www.example.com\">www.example.com</a></p>\n"},
        {"mail x@y.org", "<p>mail <a href=\"mailto:x@y.org\">x@y.org</a></p>\n"},
        {"https://a.b/c?d=1&e=2",
         "<p><a href=\"https://a.b/c?d=1&amp;e=2\">https://a.b/c?d=1&amp;e=2</a></p>\n"},
        {"[rel](/docs/a:b) [q](?x=javascript:1)", "<p><a href=\"/docs/a:b\">rel</a> <a href=\"?x=javascript:1\">q</a></p>\n"},
        {"`a < b`", "<p><code>a &lt; b</code></p>\n"},
        {"gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80", "<p>gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80</p>\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MarkdownUtil::toHtml(QString::fromUtf8(c.markdown)), QString::fromUtf8(c.html)) << c.markdown;
}

// Text from one client must not become markup or script in another client.
TEST(MarkdownUtilTest, RawHtmlAndScriptAddressesAreDefused)
{
    struct Case
    {
        const char *markdown;
        const char *html;
    };
    // Links and images with a disallowed scheme keep their text but get an empty href or src, even
    // when the scheme uses mixed case or a character reference. Of the data: images only the png
    // one is kept; the svg one is emptied.
    const Case cases[] = {
        {"<script>alert(1)</script>", "<p>&lt;script&gt;alert(1)&lt;/script&gt;</p>\n"},
        {"<div onclick=\"x()\">\nhi\n</div>", "<p>&lt;div onclick=&quot;x()&quot;&gt;\nhi\n&lt;/div&gt;</p>\n"},
        {"a <img src=x onerror=alert(1)> b", "<p>a &lt;img src=x onerror=alert(1)&gt; b</p>\n"},
        {"<!-- c -->", "<p>&lt;!-- c --&gt;</p>\n"},
        {"[x](javascript:alert(1))", "<p><a href=\"\">x</a></p>\n"},
        {"[x](JavaScript:alert(1))", "<p><a href=\"\">x</a></p>\n"},
        {"[x](java&#x73;cript:alert(1))", "<p><a href=\"\">x</a></p>\n"},
        {"[x](vbscript:msgbox)", "<p><a href=\"\">x</a></p>\n"},
        {"[x](file:///etc/passwd)", "<p><a href=\"\">x</a></p>\n"},
        {"[x](data:text/html;base64,PHNjcmlwdD4=)", "<p><a href=\"\">x</a></p>\n"},
        {"<javascript:alert(1)>", "<p><a href=\"\">javascript:alert(1)</a></p>\n"},
        {"![i](javascript:x \"t\")", "<p><img src=\"\" alt=\"i\" title=\"t\"></p>\n"},
        {"![i](data:image/png;base64,iVBO)", "<p><img src=\"data:image/png;base64,iVBO\" alt=\"i\"></p>\n"},
        {"![i](data:image/svg+xml;base64,PHN2Zz4=)", "<p><img src=\"\" alt=\"i\"></p>\n"},
        {"[ok](https://x.org) [bad](javascript:1) [ok2](mailto:a@b.c)",
         "<p><a href=\"https://x.org\">ok</a> <a href=\"\">bad</a> <a href=\"mailto:a@b.c\">ok2</a></p>\n"},
        // Text that merely looks like the renderer's own tags is escaped.
        {"&lt;a href=\"javascript:1\"&gt;", "<p>&lt;a href=&quot;javascript:1&quot;&gt;</p>\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MarkdownUtil::toHtml(QString::fromUtf8(c.markdown)), QString::fromUtf8(c.html)) << c.markdown;
}

TEST(MarkdownUtilTest, UnpairedSurrogatesDoNotBreakRendering)
{
    // 0xD800 alone is a high surrogate with no partner, which is invalid UTF-16.
    QString text = QStringLiteral("a ");
    text.append(QChar(0xD800));
    text.append(QStringLiteral(" *b*"));
    const QString html = MarkdownUtil::toHtml(text);
    // Only the two ends are checked, so the text around the lone surrogate must still render.
    EXPECT_TRUE(html.startsWith(QStringLiteral("<p>a "))) << html.toStdString();
    EXPECT_TRUE(html.endsWith(QStringLiteral("<em>b</em></p>\n"))) << html.toStdString();
}

} // namespace
