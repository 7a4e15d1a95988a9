#pragma once

#include <QtCore/QtGlobal>

// Bounds of the windows of a room's messages (latest messages, pages before
// or after a boundary) that callers outside the protocol rely on.
namespace text_message_window_limits {

// The byte budget of a window asked for in process (the web API's pages):
// such an answer is built whole, never cut to a frame, so its selection stops
// after about one frame's worth of texts (TextMessageWindowBudget). The
// message that passes the budget is part of the answer; a caller that pages
// leaves it out and offers it as the next page.
inline constexpr qint64 kMaxInProcessBytes = 8 * 1024 * 1024;

} // namespace text_message_window_limits
