#pragma once

#include <QtCore/QString>

namespace http_request_processor_impl {

// Whether a static request path (as received, not decoded) may be looked up
// below the web root: no ".." segment, no backslash, and no percent-encoded
// dot, slash or backslash that a later decoding could turn into one.
bool isSafeStaticResourcePath(const QString &path);

// Whether the existing file lies inside the root directory once both are
// resolved (symbolic links and "." segments included).
bool isFileInsideWebRoot(const QString &filePath, const QString &webRootDir);

} // namespace http_request_processor_impl
