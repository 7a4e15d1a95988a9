#pragma once

#include <QtCore/QByteArray>

namespace http_request_processor_impl {

// Decodes credentials given in hexadecimal: pairs of digits of either case,
// nothing else (no blank, sign or prefix). Returns false, with *decoded
// untouched, for anything else. Logs nothing: the text may be a secret.
[[nodiscard]] bool decodeHexCredentials(const QByteArray &hexEncoded, QByteArray *decoded);

} // namespace http_request_processor_impl
