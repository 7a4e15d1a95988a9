#include "http_request_processor/impl/json_body_shape.h"

#include "http_request_processor/impl/web_api_body_limits.h"

#include <cstring>

namespace http_request_processor_impl {

namespace json_body_shape_util {

bool isScalarByte(char byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '-'
        || byte == '+' || byte == '.';
}

// Past the quote that closes a string whose first byte is at byte: the first
// quote after an even number of backslashes; null when none closes it.
const char *stringEnd(const char *byte, const char *end)
{
    while (byte < end) {
        const auto *quote = static_cast<const char *>(std::memchr(byte, '"', size_t(end - byte)));
        if (!quote) {
            return nullptr;
        }
        const char *escape = quote;
        while (escape > byte && escape[-1] == '\\') {
            --escape;
        }
        byte = quote + 1;
        if ((quote - escape) % 2 == 0) {
            return byte;
        }
    }
    return nullptr;
}

} // namespace json_body_shape_util

JsonBodyShape JsonBodyShape::measure(const QByteArray &body, qsizetype maxValues, qsizetype maxBytesOutsideStrings)
{
    using namespace json_body_shape_util;
    JsonBodyShape shape;
    const char *byte = body.constData();
    const char *const end = byte + body.size();
    // Whether the next string is a member name: after "{" and after "," inside an object.
    bool isNameNext = false;
    // The kinds of the open containers, as far as one quadword of bits holds
    // them; deeper ones count as objects, which can only leave a value uncounted
    // that the parser refuses anyway (a string where a name belongs).
    quint64 openObjects = 0;
    qsizetype depth = 0;
    while (byte < end && shape.values <= maxValues && shape.bytesOutsideStrings <= maxBytesOutsideStrings) {
        const char c = *byte++;
        ++shape.bytesOutsideStrings;
        switch (c) {
        case '"':
            if (const char *after = stringEnd(byte, end)) {
                // Its closing quote.
                shape.bytesOutsideStrings += 1;
                byte = after;
            } else {
                byte = end;
            }
            shape.values += isNameNext ? 0 : 1;
            isNameNext = false;
            break;
        case '{':
        case '[':
            ++shape.values;
            ++depth;
            if (depth <= 64) {
                const quint64 bit = quint64(1) << (depth - 1);
                openObjects = c == '{' ? (openObjects | bit) : (openObjects & ~bit);
            }
            isNameNext = c == '{';
            break;
        case '}':
        case ']':
            depth = qMax<qsizetype>(0, depth - 1);
            isNameNext = false;
            break;
        case ',':
            isNameNext = depth > 64 || (depth > 0 && ((openObjects >> (depth - 1)) & 1) != 0);
            break;
        case ':':
            isNameNext = false;
            break;
        default:
            if (isScalarByte(c)) {
                ++shape.values;
                while (byte < end && isScalarByte(*byte)) {
                    ++byte;
                    ++shape.bytesOutsideStrings;
                }
            }
            break;
        }
    }
    shape.values = qMin(shape.values, maxValues + 1);
    shape.bytesOutsideStrings = qMin(shape.bytesOutsideStrings, maxBytesOutsideStrings + 1);
    return shape;
}

bool JsonBodyShape::fitsWebApiBounds(const QByteArray &body)
{
    using namespace web_api_body_limits;
    const JsonBodyShape shape = measure(body, kJsonValues, kJsonBytesOutsideStrings);
    return shape.values <= kJsonValues && shape.bytesOutsideStrings <= kJsonBytesOutsideStrings;
}

QString JsonBodyShape::webApiRefusalText()
{
    using namespace web_api_body_limits;
    return QStringLiteral("The request body holds more than the %1 JSON values or %2 bytes outside JSON strings "
                          "this request accepts")
        .arg(kJsonValues)
        .arg(kJsonBytesOutsideStrings);
}

} // namespace http_request_processor_impl
