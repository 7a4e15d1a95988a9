#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace http_request_processor_impl {

// The id in a matched route path below "/api/v1/" ("attachments/5/x.pdf"):
// the second piece between slashes as a signed 64-bit decimal number. False
// when it does not parse.
inline bool routePathId(const QString &routePath, qint64 *id)
{
    const QStringList pieces = routePath.split(QLatin1Char('/'));
    bool ok = false;
    *id = pieces.size() > 1 ? pieces.at(1).toLongLong(&ok) : 0;
    return ok;
}

} // namespace http_request_processor_impl
