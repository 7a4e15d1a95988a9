#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace http_request_processor_impl {

// What a JSON parser has to build from a request body beyond copying its
// strings: the values (objects, arrays, strings, numbers, true, false and
// null, each once; member names are not values) and the bytes outside
// strings. The parser spends far more on a value, or a byte between values,
// than on a byte of a string, so a body with more of them than its route
// needs is refused before it is parsed.
struct JsonBodyShape
{
    qsizetype values = 0;
    qsizetype bytesOutsideStrings = 0;

    // Measures in one pass that allocates nothing and steps over strings with
    // memchr; stops once either count passes its limit (the count then stands
    // at limit + 1). The body need not be valid JSON: the parser judges that
    // later, and the counts still bound what it can build.
    static JsonBodyShape measure(const QByteArray &body, qsizetype maxValues, qsizetype maxBytesOutsideStrings);

    // Whether a JSON body of the web API is within the bounds every route
    // that parses one keeps (web_api_body_limits).
    static bool fitsWebApiBounds(const QByteArray &body);
    // The text of the 413 answer to a body that is not.
    static QString webApiRefusalText();
};

} // namespace http_request_processor_impl
