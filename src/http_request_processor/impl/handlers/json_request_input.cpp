/*
 * Reads the inputs the JSON handlers share: the id in a route path, the "content" text of a body,
 * the list cursor, and the paging of the message routes as a TextMessageQuery. Absence or -1
 * mostly selects a default, and text that is not a number becomes 0 through Qt's conversions.
 */
#include "http_request_processor/impl/handlers/json_request_input.h"

#include "http_request_processor/impl/json_request_route.h"
#include "web_server_kit/http_server_core/http_request.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStringList>

#include <limits>

namespace http_request_processor_impl {

bool jsonRequestPathId(const HttpRequest &request, qint64 *id)
{
    // The route prefix is cut off and the rest split on '/'; "rooms/42/messages" gives "rooms",
    // "42", "messages", so the id is piece 1.
    const QStringList pieces = request.path().mid(JsonRequestRoute::kPathPrefix.size()).split(QLatin1Char('/'));
    if (pieces.size() < 2) {
        return false;
    }
    bool isOk = false;
    // With isOk, text that is not a whole decimal number, such as "42x" or an empty piece, is
    // refused and *id is left untouched.
    const qint64 value = pieces.at(1).toLongLong(&isOk, 10);
    if (!isOk) {
        return false;
    }
    *id = value;
    return true;
}

bool jsonRequestContentText(const QByteArray &body, QString *text)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isNull()) {
        return false;
    }
    *text = document.object().value(QStringLiteral("content")).toString();
    return true;
}

qint64 jsonRequestListCursor(const HttpRequest &request)
{
    if (!request.hasQueryItem(QStringLiteral("cursor"))) {
        return 0;
    }
    const qint64 cursor = request.queryItem(QStringLiteral("cursor")).value().toLongLong(nullptr, 10);
    // -1 maps to 0, so both mean from the start; other negative values pass through unchanged.
    return cursor == -1 ? 0 : cursor;
}

TextMessageQuery TextMessageQuery::fromRequest(const HttpRequest &request, bool readsParent)
{
    using Direction = client_server_protocol::TextMessagesInRoomRequest::Direction;
    TextMessageQuery query;

    const QString direction = request.queryItem(QStringLiteral("direction")).value();
    // Only the exact words "backward" and "back" go backward; any other value, or none, goes
    // forward.
    const bool isBackward = request.hasQueryItem(QStringLiteral("direction"))
                            && (direction == QStringLiteral("backward") || direction == QStringLiteral("back"));
    query.direction = isBackward ? Direction::Previous : Direction::Next;

    query.cursor = -1;
    if (request.hasQueryItem(QStringLiteral("cursor"))) {
        query.cursor = request.queryItem(QStringLiteral("cursor")).value().toLongLong(nullptr, 10);
    }
    // An absent cursor or -1 starts at the oldest message (0) going forward, or the newest (the
    // largest qint64) going backward.
    if (query.cursor == -1) {
        query.cursor = isBackward ? std::numeric_limits<qint64>::max() : 0;
    }

    query.limit = -1;
    if (request.hasQueryItem(QStringLiteral("limit"))) {
        query.limit = request.queryItem(QStringLiteral("limit")).value().toInt(nullptr, 10);
    }
    // The limit is capped at kMaxPageCount, so 500 becomes 200; 0 and negative values other than
    // -1 are kept as they are.
    if (query.limit == -1 || query.limit > kMaxPageCount) {
        query.limit = kMaxPageCount;
    }

    if (readsParent && request.hasQueryItem(QStringLiteral("parent"))) {
        // "parent" is read only when the caller allows it; otherwise it stays 0.
        query.parentTextMessageId = request.queryItem(QStringLiteral("parent")).value().toLongLong(nullptr, 10);
    }
    return query;
}

} // namespace http_request_processor_impl
