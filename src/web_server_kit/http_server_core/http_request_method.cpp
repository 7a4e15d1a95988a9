/*
 * Maps each method to a printable name by indexing a table with the enum value, and parses a word
 * back by a case-insensitive scan of the same table.
 */
#include "web_server_kit/http_server_core/http_request_method.h"

#include <array>

namespace http_request_method_names {

constexpr std::array<const char *, 9> kNames = {"Get",     "Head",    "Post",  "Put",  "Delete",
                                                "Connect", "Options", "Trace", "Patch"};
// The table index is the enum value, so both must list the methods in the same order.
static_assert(kNames.size() == HttpRequestMethod::Patch + 1, "one name per method");

} // namespace http_request_method_names

QString HttpRequestMethod::name() const
{
    return QString::fromLatin1(http_request_method_names::kNames[size_t(m_value)]);
}

bool HttpRequestMethod::fromString(const QString &text, HttpRequestMethod *method)
{
    for (size_t i = 0; i < http_request_method_names::kNames.size(); ++i) {
        if (text.compare(QLatin1String(http_request_method_names::kNames[i]), Qt::CaseInsensitive) == 0) {
            if (method)
                *method = HttpRequestMethod(Value(i));
            return true;
        }
    }
    return false;
}
