/*
 * Path checks for static files. One tests the raw request path before any lookup. The other
 * compares resolved file-system paths once the file is found.
 */
#include "http_request_processor/impl/static_resource_path.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

namespace http_request_processor_impl {

bool isSafeStaticResourcePath(const QString &path)
{
    if (path.contains(QLatin1Char('\\'))) {
        return false;
    }
    // The match ignores case, so %2E and %2e are both refused.
    for (const char *encoded : {"%2e", "%2f", "%5c"}) {
        if (path.contains(QLatin1String(encoded), Qt::CaseInsensitive)) {
            return false;
        }
    }
    const QStringList segments = path.split(QLatin1Char('/'));
    // Only whole ".." segments are refused: "a..b" passes.
    return !segments.contains(QStringLiteral(".."));
}

bool isFileInsideWebRoot(const QString &filePath, const QString &webRootDir)
{
    const QString canonicalRoot = QFileInfo(webRootDir).canonicalFilePath();
    const QString canonicalFile = QFileInfo(filePath).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so a missing root or file is
    // refused.
    if (canonicalRoot.isEmpty() || canonicalFile.isEmpty()) {
        return false;
    }
    // The trailing slash keeps "/srv/web2/x" from counting as inside "/srv/web". The root itself
    // never matches: only files below it do.
    const QString rootWithSlash = canonicalRoot.endsWith(QLatin1Char('/')) ? canonicalRoot
                                                                           : canonicalRoot + QLatin1Char('/');
    return canonicalFile.startsWith(rootWithSlash);
}

} // namespace http_request_processor_impl
