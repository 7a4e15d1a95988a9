#pragma once

#include <QtCore/QString>

namespace http_request_processor_impl {

// The Content-Type of a static web file, from the extension of its request
// path (case-insensitive): browsers load style sheets and module scripts
// only under their own types, and the static replies forbid sniffing. An
// unknown extension, or none, is "application/octet-stream".
QString staticResourceContentType(const QString &path);

} // namespace http_request_processor_impl
