#pragma once

#include "qtaux/qtaux_core/serialization/data_frame.h"

#include <QtCore/QtGlobal>

namespace network_message_processor_impl {

// Sizes that keep every answer readable by a client: one answer is one frame,
// and what a client stores in one record must fit one answer with room for
// its neighbours. The record limits are checked when a request stores the
// record; stored records are never cut.
namespace answer_size_limits {

// Every reader of the protocol, the server's own included, refuses a frame
// whose payload is larger.
inline constexpr qsizetype kMaxFramePayloadSize = DataFrame::kDefaultMaxDataLength;

// zlib's worst case grows incompressible input by 5 bytes per 16 KiB block
// plus its wrapper; with our mark, type and count this bound is safe for any
// payload below the frame limit, so a plain form this far below the limit
// fits compressed without compressing it to find out.
inline constexpr qsizetype kCompressionGrowthAllowance = kMaxFramePayloadSize / 4096 + kMaxFramePayloadSize / 16384 + 64;

// The type id that opens every byte form of a message.
inline constexpr qsizetype kTypeIdSize = 2;

// The arguments of an answer this large or smaller fit one frame, plain or,
// for a client that takes compressed answers, whatever compression makes of
// them.
inline constexpr qsizetype maxPlainArgsSize(bool compressed)
{
    return kMaxFramePayloadSize - kTypeIdSize - (compressed ? kCompressionGrowthAllowance : 0);
}

// Records at least this large are compressed on their own when an answer is
// measured compressed: below it a fresh zlib history costs more than it
// saves, and the bookkeeping more than compressing them with their neighbours.
inline constexpr qsizetype kMinSeparatelyCompressedRecordSize = 16 * 1024;

// Compressed records kept for answers asked again, counted with the plain
// bytes each was made from: two of the largest windows (each at most two
// frames of plain records and one of compressed ones) stay ready.
inline constexpr qsizetype kMaxCompressedRecordCacheBytes = 48 * 1024 * 1024;

// A window answer fitted on the thread pool is kept only when the window read
// again is unchanged; after this many changed reads it is cut to what fits
// plainly, which needs no compressing. Each round reads the window again on
// the main thread while the connection's other windows wait their turn: in a
// room that changes all the time, every window costs this many rounds.
inline constexpr int kMaxCompressedFittingRounds = 2;

// Room names are shown in lists; a few thousand characters is far beyond
// any real name and keeps hundreds of rooms in one answer.
inline constexpr qsizetype kMaxRoomNameLength = 4096;

// File names: a path component is at most 255 bytes on every common file
// system; allow generously more for names from other systems.
inline constexpr qsizetype kMaxFileNameLength = 1024;

// One user field (a name, e-mail, phone, profile text): users are listed
// many at a time.
inline constexpr qsizetype kMaxUserFieldLength = 4096;

// Lists of one user field (phone numbers, addresses): a handful in practice.
inline constexpr qsizetype kMaxUserFieldListCount = 64;

// A text message with its properties must fit one answer beside its
// attachments and neighbours, so that a client can always page past it.
inline constexpr qsizetype kMaxTextMessageBytes = 4 * 1024 * 1024;

// A reaction is an emoji or a short word; each user's reaction is kept in
// the message record.
inline constexpr qsizetype kMaxReactionTextLength = 256;

// Issue assignees are kept in the message record.
inline constexpr qsizetype kMaxIssueAssigneeCount = 4096;

// A file checksum is a digest (20 bytes for SHA-1); the attachment record
// keeps it and attachment lists carry it.
inline constexpr qsizetype kMaxFileChecksumSize = 64;

// A user picture travels whole in one answer beside its properties.
inline constexpr qsizetype kMaxUserPictureSize = 4 * 1024 * 1024;

// Each room list of a user's intercom summary; summaries are listed for many
// users at a time.
inline constexpr qsizetype kMaxIntercomRoomCount = 4096;

} // namespace answer_size_limits

} // namespace network_message_processor_impl
