#pragma once

#include <QtCore/QtGlobal>

#include <algorithm>

// The statements of a room's windows, shared by the DAO and the window
// reader so that both read exactly the same rows. Each reads from the end
// nearest the boundary; the caller turns the rows to ascending ids.
namespace storage_impl::text_message_window_sql {

// Binds: room id, the id the messages come after, the limit.
inline constexpr char kLatest[] =
    "SELECT * FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND TEXT_MESSAGE_ID > ? ORDER BY TEXT_MESSAGE_ID DESC LIMIT ?";
// Binds: the boundary id, room id, parent id, the limit.
inline constexpr char kPrevious[] =
    "SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID < ? AND ROOM_ID = ? AND PARENT_TEXT_MESSAGE_ID = ? ORDER BY "
    "TEXT_MESSAGE_ID DESC LIMIT ?";
inline constexpr char kNext[] =
    "SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID > ? AND ROOM_ID = ? AND PARENT_TEXT_MESSAGE_ID = ? ORDER BY "
    "TEXT_MESSAGE_ID ASC LIMIT ?";

// The LIMIT bound for a page of limit messages. SQLite reads a negative LIMIT
// as "no limit": a caller's negative limit would turn a page into the whole
// room. Such a limit asks for nothing.
inline qint64 pageLimit(int limit)
{
    return qint64(std::max(limit, 0));
}

} // namespace storage_impl::text_message_window_sql
