#pragma once

#include "storage/storage_interface/dao/text_message_window_budget.h"

#include <QtCore/QtGlobal>

class TextMessage;

// Bounds of the windows of a room's messages (latest messages, pages before
// or after a boundary) that callers outside the protocol rely on.
namespace text_message_window_limits {

// The byte budget of a window asked for in process (the web API's pages):
// such an answer is built whole, never cut to a frame, so its selection stops
// after about one frame's worth of texts (TextMessageWindowBudget). The
// message that passes the budget is part of the answer; a caller that pages
// leaves it out and offers it as the next page.
inline constexpr qint64 kMaxInProcessBytes = 8 * 1024 * 1024;

// What a message counts against that budget: its text as a JSON string sends
// it (the form the in-process answers are written in, escapes included) and
// its properties. Never less than TextMessageWindowBudget::bytesOf, so a
// selection counted so reads no more texts than a page can send, however
// many bytes each character of them sends.
qint64 inProcessBytesOf(const TextMessage &textMessage);

// The budget of a window asked for in process.
inline TextMessageWindowBudget inProcessBudget()
{
    return TextMessageWindowBudget(kMaxInProcessBytes, &inProcessBytesOf);
}

} // namespace text_message_window_limits
