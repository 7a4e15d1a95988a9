#pragma once

#include <QtCore/QString>

// Markdown (GitHub dialect: tables, strikethrough, task lists, URL, e-mail and
// www autolinks) to HTML. Text comes from clients, so the output is safe to
// embed: raw HTML in the text is escaped, not passed through, and links and
// images whose address uses a script-capable scheme (javascript:, vbscript:,
// file:, data: other than inline images) lose that address.
class MarkdownUtil
{
public:
    MarkdownUtil() = delete;

    // An empty text, or one the renderer rejects, gives a null string.
    static QString toHtml(const QString &markdown);
};
