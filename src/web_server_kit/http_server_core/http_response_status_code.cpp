/*
 * Finds a reason phrase by a linear scan of the table of known codes. When no code matches, it
 * falls back to the phrase of the code's hundreds class. Anything outside 100 to 599 gets the bare
 * number.
 */
#include "web_server_kit/http_server_core/http_response_status_code.h"

#include <QtCore/QDebug>

namespace http_response_status_code_phrases {

struct Phrase
{
    int code;
    const char *text;
};

// Codes with a phrase of their own; codes of a known class without one take the class phrase.
constexpr Phrase kPhrases[] = {
    {100, "Continue"},
    {101, "Switching Protocols"},
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {203, "Non-Authoritative Information"},
    {204, "No Content"},
    {205, "Reset Content"},
    {206, "Partial Content"},
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {305, "Use Proxy"},
    {307, "Temporary Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Time-out"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Request Entity Too Large"},
    {414, "Request-URI Too Large"},
    {415, "Unsupported Media Type"},
    {416, "Requested range not satisfiable"},
    {417, "Expectation Failed"},
    {429, "Too Many Requests"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Time-out"},
    {505, "HTTP Version not supported"},
};

// Indexed by the hundreds digit minus one: 1xx is entry 0, 5xx is entry 4.
constexpr const char *kClassPhrases[] = {"Informational", "Success", "Redirection", "Client-Error", "Server-Error"};

} // namespace http_response_status_code_phrases

QString HttpResponseStatusCode::reasonPhrase() const
{
    // Exact matches win over the class phrase, so 404 reads "Not Found", not "Client-Error".
    for (const auto &phrase : http_response_status_code_phrases::kPhrases) {
        if (phrase.code == m_value)
            return QString::fromLatin1(phrase.text);
    }
    // Example: 306 has no entry, and 306 / 100 - 1 = 2 picks "Redirection"; 599 picks
    // "Server-Error".
    if (m_value >= 100 && m_value <= 599)
        return QString::fromLatin1(http_response_status_code_phrases::kClassPhrases[m_value / 100 - 1]);
    qCritical() << "Unexpected m_value:" << m_value;
    // For 99 or 600 the digits themselves serve as the phrase.
    return QString::number(m_value);
}
