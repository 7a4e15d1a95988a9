#pragma once

#include "persistent_data_entities/text_message/text_message_set.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

namespace client_server_protocol_impl {

// Writes the text message set of the answer to a request by ids so that it
// fits in one frame (8,388,608 payload bytes): the set's elements stay within
// kByteBudget bytes. Messages are written in ascending id order; the first
// that does not fit and every later one are left out, and the warning "<k>
// TextMessages were not serialized due to buffer overflow." is logged. The reader finds the missing ones, the highest
// ids, by comparing ids.
//
// Stateless; any thread.
class TextMessageWindowWriter
{
public:
    TextMessageWindowWriter() = delete;

    // The bytes of a response's text message set and everything else in it
    // together stay below the frame's payload limit with room to spare.
    static constexpr int kByteBudget = 7549747;

    // The text message set form within byteBudget bytes.
    static QByteArray textMessages(const TextMessageSet &textMessages, int byteBudget = kByteBudget);
};

} // namespace client_server_protocol_impl
