/*
 * Parses the Authorization header in two steps: splitting off the scheme, then decoding Basic
 * credentials. Both steps write their outputs only on success.
 */
#include "http_request_processor/impl/authorization_header.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QRegularExpression>

namespace http_request_processor_impl {

bool parseAuthorizationHeader(const QString &value, QString *scheme, QString *credentials)
{
    // For example, "Bearer abc def" gives the scheme "Bearer" and the credentials "abc def".
    // Leading blanks are skipped, and a line break in the credentials part fails the match.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\w+)\\s+([^\\r\\n]+)$"));
    const QRegularExpressionMatch match = pattern.match(value);
    if (!match.hasMatch()) {
        return false;
    }
    *scheme = match.captured(1);
    *credentials = match.captured(2);
    return true;
}

bool decodeBasicCredentials(const QString &credentials, QString *userName, QString *password)
{
    // split(':') cuts at every colon, so "a:b:c" gives three pieces and is rejected, as is a value
    // with no colon.
    const QList<QByteArray> pieces = QByteArray::fromBase64(credentials.toUtf8()).split(':');
    if (pieces.size() != 2) {
        return false;
    }
    *userName = QString::fromUtf8(pieces.at(0));
    *password = QString::fromUtf8(pieces.at(1));
    return true;
}

} // namespace http_request_processor_impl
