#pragma once

#include <QtCore/QString>

namespace http_request_processor_impl {

// Splits an "Authorization" header value into its scheme (a word) and its
// credentials (the rest of the line after the blanks that follow the word).
// Returns false, with the outputs untouched, when the value has no such form.
[[nodiscard]] bool parseAuthorizationHeader(const QString &value, QString *scheme, QString *credentials);

// Decodes Basic credentials: Base64 of "name:password" with exactly one colon.
// Returns false, with the outputs untouched, for anything else. Logs nothing:
// the text holds a password.
[[nodiscard]] bool decodeBasicCredentials(const QString &credentials, QString *userName, QString *password);

} // namespace http_request_processor_impl
