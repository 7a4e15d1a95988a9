/*
 * Builds the reply headers for a file that a user uploaded. applyTo sets the declared type, a
 * Content-Disposition whose form comes from canRunScript, nosniff, and a Content-Security-Policy
 * chosen by whether the type is PDF. canRunScript is true when either the declared type or the
 * name's last extension is one a browser could run script from.
 */
#include "http_request_processor/impl/handlers/uploaded_file_headers.h"

#include "web_server_kit/http_server_core/http_headers.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtCore/QMimeType>
#include <QtCore/QStringList>

namespace http_request_processor_impl {

namespace {

bool uploadedFileTypeCanRunScript(const QString &contentType)
{
    // Only the media type counts: parameters after ';' are cut, blanks are trimmed and case is
    // folded. " Text/HTML; charset=utf-8" becomes "text/html".
    const QString type = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    static const QStringList scriptTypes{
        QStringLiteral("text/html"),
        QStringLiteral("application/xhtml+xml"),
        QStringLiteral("image/svg+xml"),
        QStringLiteral("text/xml"),
        QStringLiteral("application/xml"),
        QStringLiteral("text/xsl"),
        QStringLiteral("text/javascript"),
        QStringLiteral("text/ecmascript"),
        QStringLiteral("application/javascript"),
        QStringLiteral("application/x-javascript"),
        QStringLiteral("application/ecmascript"),
        QStringLiteral("application/x-shockwave-flash"),
        QStringLiteral("application/vnd.adobe.flash.movie"),
    };
    // Beyond the fixed list, any +xml or /xml type and any multipart type count. For example,
    // "application/rss+xml" goes out as a download.
    if (scriptTypes.contains(type) || type.endsWith(QStringLiteral("+xml")) || type.endsWith(QStringLiteral("/xml"))
        || type.startsWith(QStringLiteral("multipart/"))) {
        return true;
    }
    // A type the database derives from one of these (an HTML or XML dialect).
    const QMimeType known = QMimeDatabase().mimeTypeForName(type);
    return known.isValid()
        && (known.inherits(QStringLiteral("text/html")) || known.inherits(QStringLiteral("application/xml"))
            || known.inherits(QStringLiteral("application/javascript")));
}

bool uploadedFileNameCanRunScript(const QString &fileName)
{
    // Compared in lower case, so "PAGE.HTML" counts. A name without an extension gives an empty
    // suffix, which is not listed.
    static const QStringList scriptSuffixes{
        QStringLiteral("html"), QStringLiteral("htm"),  QStringLiteral("shtml"), QStringLiteral("xhtml"),
        QStringLiteral("xht"),  QStringLiteral("svg"),  QStringLiteral("svgz"),  QStringLiteral("xml"),
        QStringLiteral("xsl"),  QStringLiteral("xslt"), QStringLiteral("mht"),   QStringLiteral("mhtml"),
        QStringLiteral("js"),   QStringLiteral("mjs"),  QStringLiteral("swf"),
    };
    // Only the last suffix counts: "page.html.txt" is text.
    return scriptSuffixes.contains(QFileInfo(fileName).suffix().toLower());
}

} // namespace

const QString UploadedFileHeaders::kContentSecurityPolicy =
    QStringLiteral("sandbox allow-same-origin; default-src 'none'; media-src 'self'; style-src 'unsafe-inline'");

const QString UploadedFileHeaders::kPdfContentSecurityPolicy =
    QStringLiteral("default-src 'none'; object-src 'self'; style-src 'unsafe-inline'");

bool UploadedFileHeaders::canRunScript(const QString &contentType, const QString &fileName)
{
    // Either test is enough: a text/plain file named x.svg still goes out as a download.
    return uploadedFileTypeCanRunScript(contentType) || uploadedFileNameCanRunScript(fileName);
}

QString UploadedFileHeaders::contentDisposition(const QString &fileName, bool asDownload)
{
    QString quoted;
    quoted.reserve(fileName.size() + 2);
    for (const QChar c : fileName) {
        // Control characters and DEL are dropped rather than escaped, since a CR or LF would
        // otherwise end the header line.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            continue;
        }
        // Quotes and backslashes are escaped: a"b\c becomes a\"b\\c inside the quotes.
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            quoted.append(QLatin1Char('\\'));
        }
        quoted.append(c);
    }
    return (asDownload ? QStringLiteral("attachment") : QStringLiteral("inline")) + QStringLiteral("; filename=\"")
        + quoted + QLatin1Char('"');
}

void UploadedFileHeaders::applyTo(HttpHeaders *headers, const QString &contentType, const QString &fileName)
{
    // PDF is matched on the media type alone, in any case, so "application/PDF; x=1" counts.
    const bool isPdf = contentType.section(QLatin1Char(';'), 0, 0)
                           .trimmed()
                           .compare(QStringLiteral("application/pdf"), Qt::CaseInsensitive)
        == 0;
    // The declared type is sent as given; nosniff below keeps the browser from replacing it with a
    // guess.
    headers->setHeader(QStringLiteral("Content-Type"), contentType);
    headers->setHeader(QStringLiteral("Content-Disposition"),
                       contentDisposition(fileName, canRunScript(contentType, fileName)));
    headers->setHeader(QStringLiteral("X-Content-Type-Options"), QStringLiteral("nosniff"));
    headers->setHeader(QStringLiteral("Content-Security-Policy"),
                       isPdf ? kPdfContentSecurityPolicy : kContentSecurityPolicy);
}

} // namespace http_request_processor_impl
