// JSON bodies of web API requests, measured before they are parsed.
#include "http_request_processor/impl/json_body_shape.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>

#include <cstdint>
#include <cstdlib>

namespace {

// Values of the parsed tree; duplicate member names leave one, so the text
// has at least as many.
qsizetype valuesOf(const QJsonValue &value)
{
    qsizetype count = 1;
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            count += valuesOf(item);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            count += valuesOf(it.value());
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using http_request_processor_impl::JsonBodyShape;
    const QByteArray body(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    constexpr qsizetype kMaxValues = 64;
    constexpr qsizetype kMaxBytes = 256;
    const JsonBodyShape shape = JsonBodyShape::measure(body, kMaxValues, kMaxBytes);
    // It stops one past a limit and never counts more than the body holds.
    if (shape.values < 0 || shape.values > kMaxValues + 1 || shape.bytesOutsideStrings < 0
        || shape.bytesOutsideStrings > qMin(kMaxBytes + 1, body.size()))
        std::abort();
    if (shape.values > kMaxValues || shape.bytesOutsideStrings > kMaxBytes)
        return 0;
    // A body it lets through holds no more values than it counted.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return 0;
    const QJsonValue root = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    if (valuesOf(root) > shape.values)
        std::abort();
    return 0;
}
