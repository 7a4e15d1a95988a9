// Markdown from clients through the HTML renderer: never crashes, and the
// output never carries tags or script addresses that the text smuggled in.
#include "qtaux/qtaux_core/text/markdown_util.h"

#include <QtCore/QByteArray>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString markdown = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString html = MarkdownUtil::toHtml(markdown);

    // Tags the renderer never writes can only come from raw HTML in the text.
    static const QRegularExpression foreignTag(QStringLiteral("<(script|iframe|object|embed|style|svg|div|span)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression scriptAddress(QStringLiteral("<(a href|img src)=\"\\s*(javascript|vbscript):"),
                                                  QRegularExpression::CaseInsensitiveOption);
    if (foreignTag.match(html).hasMatch() || scriptAddress.match(html).hasMatch())
        std::abort();
    return 0;
}
