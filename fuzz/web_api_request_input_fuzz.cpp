// What the web API's message routes read from a request: the id in the path,
// the paging parameters of the query and the text of a JSON body. Input: the
// request target up to the first newline, the body after it.
#include "http_request_processor/impl/handlers/json_request_input.h"
#include "web_server_kit/http_server_core/http_request.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype newline = input.indexOf('\n');
    const QString target = QString::fromUtf8(newline < 0 ? input : input.left(newline));
    const QByteArray body = newline < 0 ? QByteArray() : input.mid(newline + 1);

    const HttpRequest request(nullptr, HttpRequestMethod::Get, target, HttpHeaders(), body);
    qint64 id = 0;
    (void)http_request_processor_impl::jsonRequestPathId(request, &id);

    QString text = QStringLiteral("untouched");
    if (!http_request_processor_impl::jsonRequestContentText(body, &text) && text != QStringLiteral("untouched")) {
        std::abort();
    }

    for (const bool readsParent : {false, true}) {
        const auto query = http_request_processor_impl::TextMessageQuery::fromRequest(request, readsParent);
        // Absent values are never passed on as -1.
        if (query.limit == -1 || query.cursor == -1) {
            std::abort();
        }
        if (!readsParent && query.parentTextMessageId != 0) {
            std::abort();
        }
    }
    return 0;
}
