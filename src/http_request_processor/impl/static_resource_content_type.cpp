/*
 * Maps the extension of a request path's last segment to a Content-Type through a fixed table. The
 * extension is lowercased before the lookup. A last segment without a dot, or an extension not in
 * the table, gives application/octet-stream.
 */
#include "http_request_processor/impl/static_resource_content_type.h"

#include <QtCore/QHash>

namespace http_request_processor_impl {

QString staticResourceContentType(const QString &path)
{
    // A function-local static, so the table is built once, on the first call, and reused
    // afterwards.
    static const QHash<QString, QString> typesByExtension{
        {QStringLiteral("html"), QStringLiteral("text/html; charset=utf-8")},
        {QStringLiteral("htm"), QStringLiteral("text/html; charset=utf-8")},
        {QStringLiteral("xhtml"), QStringLiteral("application/xhtml+xml; charset=utf-8")},
        {QStringLiteral("js"), QStringLiteral("text/javascript")},
        {QStringLiteral("mjs"), QStringLiteral("text/javascript")},
        {QStringLiteral("css"), QStringLiteral("text/css")},
        {QStringLiteral("ico"), QStringLiteral("image/x-icon")},
        {QStringLiteral("json"), QStringLiteral("application/json")},
        {QStringLiteral("map"), QStringLiteral("application/json")},
        {QStringLiteral("txt"), QStringLiteral("text/plain; charset=utf-8")},
        {QStringLiteral("svg"), QStringLiteral("image/svg+xml")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("gif"), QStringLiteral("image/gif")},
        {QStringLiteral("webp"), QStringLiteral("image/webp")},
        {QStringLiteral("woff"), QStringLiteral("font/woff")},
        {QStringLiteral("woff2"), QStringLiteral("font/woff2")},
        {QStringLiteral("wasm"), QStringLiteral("application/wasm")},
    };
    // The extension of the last segment only: "/a.b/c" has none.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // The last dot wins: "app.min.JS" gives "JS", then "js", then text/javascript. A name ending
    // in a dot gives an empty extension and falls to the default. With no slash at all,
    // lastIndexOf returns -1, so the whole path is taken as the name.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return QStringLiteral("application/octet-stream");
    }
    return typesByExtension.value(name.mid(dot + 1).toLower(), QStringLiteral("application/octet-stream"));
}

} // namespace http_request_processor_impl
