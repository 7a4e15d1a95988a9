// What a web client sends to be recognised or to name a file: the
// Authorization header (scheme, Bearer hex, Basic Base64), the session cookie
// and a static resource path. Each reader must either refuse or give a result
// that keeps its promise; none may crash or hang.
#include "http_request_processor/impl/authorization_header.h"
#include "http_request_processor/impl/hex_credentials.h"
#include "http_request_processor/impl/kestro_user_session_id_cookie.h"
#include "http_request_processor/impl/static_resource_path.h"
#include "web_server_kit/http_server_core/http_headers.h"
#include "web_server_kit/http_server_core/http_request.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>

namespace {

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.category() == QChar::Mark_NonSpacing;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace http_request_processor_impl;
    static const bool ready = [] {
        qInstallMessageHandler(silence);
        return true;
    }();
    (void)ready;

    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);

    QString scheme;
    QString credentials;
    if (parseAuthorizationHeader(text, &scheme, &credentials)) {
        check(!scheme.isEmpty() && !credentials.isEmpty());
        check(!credentials.contains(QLatin1Char('\r')) && !credentials.contains(QLatin1Char('\n')));
        for (const QChar c : scheme)
            check(isWordCharacter(c));
    }

    QByteArray decoded("untouched");
    if (decodeHexCredentials(bytes, &decoded)) {
        check(bytes.size() % 2 == 0 && decoded.size() == bytes.size() / 2);
        check(decoded.toHex() == bytes.toLower());
    } else {
        check(decoded == "untouched");
    }

    QString userName;
    QString password;
    if (decodeBasicCredentials(text, &userName, &password)) {
        check(!userName.contains(QLatin1Char(':')) && !password.contains(QLatin1Char(':')));
    }

    if (isSafeStaticResourcePath(text)) {
        const QString lower = text.toLower();
        check(!lower.contains(QLatin1Char('\\')) && !lower.contains(QLatin1String("%2e"))
              && !lower.contains(QLatin1String("%2f")) && !lower.contains(QLatin1String("%5c")));
        for (const QString &segment : text.split(QLatin1Char('/')))
            check(segment != QLatin1String(".."));
    }

    HttpHeaders headers;
    headers.addHeader(QStringLiteral("Cookie"), text);
    HttpRequest request(nullptr, HttpRequestMethod(HttpRequestMethod::Get), QStringLiteral("/api/v1/status"), headers);
    const KestroUserSessionIdCookie cookie = KestroUserSessionIdCookie::getFrom(&request);
    if (!cookie.userSessionId().isEmpty()) {
        check(text.contains(QString::fromLatin1(cookie.userSessionId().toHex()), Qt::CaseInsensitive));
    }
    return 0;
}
