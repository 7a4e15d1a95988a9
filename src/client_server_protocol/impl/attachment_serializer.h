#pragma once

#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/attachment/attachment_set.h"

#include <QtCore/QByteArray>

namespace client_server_protocol {

class SerializedRecordMemo;

// The byte form of an Attachment inside a message's ByteArray argument: empty
// for the null record, else an ArgList of Int64 id, Int64 text message id,
// Int64 room id, Int8 state, String file name, Int64 file size, ByteArray
// checksum, ByteArray properties, Int64 created and Int64 last-modified time.
// A set is an ArgList with one ByteArray per record in ascending id order; an
// empty set is empty bytes.
//
// Stateless; any thread.
class AttachmentSerializer
{
public:
    AttachmentSerializer() = delete;

    // Empty bytes give the null record and true. Bytes that are no ArgList,
    // or whose first ten elements are missing or of another type, log the
    // reader's error at critical level and give false; *attachment is then
    // unchanged. Later elements are ignored; an unknown state takes the
    // enumeration's fallback.
    static bool fromByteArray(const QByteArray &bytes, Attachment *attachment);
    // True with the set sorted by id, duplicates dropped. False, *attachments
    // unchanged, when the bytes are no ArgList, an element is no ByteArray or
    // a record does not decode.
    static bool fromByteArray(const QByteArray &bytes, AttachmentSet *attachments);

    static QByteArray toByteArray(const Attachment &attachment);
    // A record the memo, when given, has serialised before is copied from there.
    static QByteArray toByteArray(const AttachmentSet &attachments, const SerializedRecordMemo *memo = nullptr);
};

} // namespace client_server_protocol
