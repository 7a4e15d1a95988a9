#include "qtaux/qtaux_core/text/markdown_util.h"

#include <QtCore/QByteArray>
#include <QtCore/QRegularExpression>

#include <md4c-html.h>

#include <limits>

namespace {

// GitHub dialect, with raw HTML blocks and spans read as plain text.
constexpr unsigned kParserFlags = MD_DIALECT_GITHUB | MD_FLAG_NOHTML;
static_assert(MD_DIALECT_GITHUB == 0xF0C);

void appendOutput(const MD_CHAR *text, MD_SIZE size, void *userData)
{
    static_cast<QByteArray *>(userData)->append(text, static_cast<qsizetype>(size));
}

// The attribute text as the browser will read it: the renderer writes "&" as
// "&amp;" and percent-encodes blanks, quotes and control characters.
QString decodeAttribute(QString value)
{
    value.replace(QLatin1StringView("&quot;"), QLatin1StringView("\""));
    value.replace(QLatin1StringView("&lt;"), QLatin1StringView("<"));
    value.replace(QLatin1StringView("&gt;"), QLatin1StringView(">"));
    value.replace(QLatin1StringView("&amp;"), QLatin1StringView("&"));
    return value;
}

bool isUnsafeAddress(const QString &attributeValue, bool isImage)
{
    const QString url = decodeAttribute(attributeValue).trimmed();
    const qsizetype colon = url.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false; // relative address
    for (QChar c : QStringView(url).left(colon)) {
        if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#'))
            return false; // the ":" is past the scheme
    }
    const QString scheme = url.left(colon).toLower();
    if (scheme == QLatin1StringView("javascript") || scheme == QLatin1StringView("vbscript")
        || scheme == QLatin1StringView("file")) {
        return true;
    }
    if (scheme == QLatin1StringView("data")) {
        static const QRegularExpression safeImage(
            QStringLiteral("^data:image/(gif|png|jpeg|webp);"), QRegularExpression::CaseInsensitiveOption);
        return !(isImage && safeImage.match(url).hasMatch());
    }
    return false;
}

// Only the renderer writes tags (raw HTML in the text is escaped), so every
// "<a href=" and "<img src=" in the output is its own.
QString dropUnsafeAddresses(const QString &html)
{
    if (!html.contains(QLatin1StringView("<a href=\"")) && !html.contains(QLatin1StringView("<img src=\"")))
        return html;

    static const QRegularExpression addressAttribute(QStringLiteral("<(a href|img src)=\"([^\"]*)\""));
    QString result;
    result.reserve(html.size());
    qsizetype copied = 0;
    QRegularExpressionMatchIterator it = addressAttribute.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const bool isImage = match.capturedView(1).startsWith(QLatin1Char('i'));
        if (!isUnsafeAddress(match.captured(2), isImage))
            continue;
        result += QStringView(html).mid(copied, match.capturedStart(2) - copied);
        copied = match.capturedEnd(2);
    }
    result += QStringView(html).mid(copied);
    return result;
}

} // namespace

QString MarkdownUtil::toHtml(const QString &markdown)
{
    const QByteArray input = markdown.toUtf8();
    if (input.isEmpty() || static_cast<quint64>(input.size()) > std::numeric_limits<MD_SIZE>::max())
        return QString();

    // Collect the bytes first: the renderer may cut a multi-byte character
    // between two output calls.
    QByteArray output;
    output.reserve(input.size() + input.size() / 2 + 16);
    const int rc = md_html(input.constData(), static_cast<MD_SIZE>(input.size()), appendOutput, &output,
                           kParserFlags, 0);
    if (rc != 0)
        return QString();
    return dropUnsafeAddresses(QString::fromUtf8(output));
}
