#pragma once

#include <QtCore/QtGlobal>

namespace http_request_processor_impl {

// The largest request body each kind of web API route accepts; a larger one is
// refused with 413 from its Content-Length, before a byte of it is read.
namespace web_api_body_limits {

// A user name and a password in JSON, read before anyone is authenticated.
inline constexpr qint64 kLogin = 64 * 1024;
// A text message or comment in JSON: as large as a share's message part, so a
// text the desktop clients can post is never refused here.
inline constexpr qint64 kJsonText = 8 * 1024 * 1024;
// Routes, pages and unknown paths that read no body: room for a stray small one only.
inline constexpr qint64 kNoBody = 64 * 1024;
// A share's files, streamed to temporary files once the sender is authenticated.
inline constexpr qint64 kShareFiles = 200 * 1024 * 1024;

// What a JSON body may hold besides the bytes of its strings (JsonBodyShape),
// checked once the body is in and before it is parsed. A login needs three
// values, a message two; the text of a message, however long, is one string.
// Parsing the values costs far more than their bytes (a body of half a million
// members took over a second), so each is bounded far above any real need.
inline constexpr qsizetype kJsonValues = 1024;
inline constexpr qsizetype kJsonBytesOutsideStrings = 64 * 1024;

} // namespace web_api_body_limits

} // namespace http_request_processor_impl
