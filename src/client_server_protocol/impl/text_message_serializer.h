#pragma once

#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_set.h"

#include <QtCore/QByteArray>

namespace client_server_protocol {

class SerializedRecordMemo;

// The byte form of a TextMessage inside a message's ByteArray argument: empty
// for the null message, else an ArgList of Int64 id, Int64 author, Int64 room,
// Int64 parent id, Int16 type, Int8 markup, String text, ByteArray properties,
// Int64 created and Int64 last-modified time. A set is an ArgList with one
// ByteArray per message in ascending id order; an empty set is empty bytes.
//
// Stateless; any thread.
class TextMessageSerializer
{
public:
    TextMessageSerializer() = delete;

    // Empty bytes give the null message and true. Bytes that are no ArgList,
    // or whose first ten elements are missing or of another type, log the
    // reader's error at critical level and give false; *textMessage is then
    // unchanged. Later elements are ignored; an unknown type or markup takes
    // its enumeration's fallback.
    static bool fromByteArray(const QByteArray &bytes, TextMessage *textMessage);
    // True with the set sorted by id, duplicates dropped. False, *textMessages
    // unchanged, when the bytes are no ArgList, an element is no ByteArray or
    // a message does not decode.
    static bool fromByteArray(const QByteArray &bytes, TextMessageSet *textMessages);

    static QByteArray toByteArray(const TextMessage &textMessage);
    // Writes the messages in set order until the next one would make the
    // bytes longer than maxByteCount; that one and all after it are left out,
    // even smaller ones. *writtenCount, when given, receives the number of
    // messages written. Bytes of exactly maxByteCount hold the whole set.
    // Linear in the bytes written. A message the memo, when given, has
    // serialised before is copied from there.
    static QByteArray toByteArray(const TextMessageSet &textMessages, int maxByteCount,
                                  int *writtenCount = nullptr, const SerializedRecordMemo *memo = nullptr);
};

} // namespace client_server_protocol
