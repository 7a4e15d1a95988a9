/*
 * Turns TextMessage records and TextMessageSets into ArgList bytes and back. A message is ten
 * fields: four ids, a 16-bit type, an 8-bit markup type, the text, nested properties and two
 * timestamps. Plain sets go through record_list_codec on decoding. The budgeted toByteArray packs
 * whole messages up to a byte limit and reports how many fit. Null messages and empty bytes stand
 * for each other.
 */
#include "client_server_protocol/src/impl/text_message_serializer.h"

#include "client_server_protocol/src/impl/record_list_codec.h"

#include "qtaux/qtaux_core/src/serialization/arg_list.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

bool TextMessageSerializer::fromByteArray(const QByteArray &bytes, TextMessage *textMessage)
{
    // Empty bytes decode to the null message and succeed. This is the counterpart of toByteArray
    // writing nothing for a null message.
    if (bytes.isEmpty()) {
        *textMessage = TextMessage();
        return true;
    }
    ArgReader reader(bytes);
    const qint64 textMessageId = reader.readInt64();
    const qint64 userId = reader.readInt64();
    const qint64 roomId = reader.readInt64();
    const qint64 parentTextMessageId = reader.readInt64();
    // The message type is read as 16 bits and the markup type as 8. The widths must match
    // appendInt16 and appendInt8 in toByteArray.
    const qint16 textMessageType = reader.readInt16();
    const qint8 textMarkupType = reader.readInt8();
    const QString text = reader.readString();
    const QByteArray properties = reader.readByteArray();
    const qint64 createdUtcMillis = reader.readInt64();
    const qint64 lastModifiedUtcMillis = reader.readInt64();
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    *textMessage = TextMessage(textMessageId, userId, roomId, parentTextMessageId,
                               TextMessageType::fromInt(textMessageType), TextMarkupType::fromInt(textMarkupType),
                               text, TextMessageProperties::fromByteArray(properties), createdUtcMillis,
                               lastModifiedUtcMillis);
    return true;
}

bool TextMessageSerializer::fromByteArray(const QByteArray &bytes, TextMessageSet *textMessages)
{
    // Records are decoded into a local list, so *textMessages changes only when every element
    // succeeds.
    QList<TextMessage> list;
    if (!client_server_protocol_impl::record_list_codec::fromByteArray(
                bytes, &list, [](const QByteArray &recordBytes, TextMessage *record) {
                    return fromByteArray(recordBytes, record);
                })) {
        return false;
    }
    *textMessages = TextMessageSet(list);
    return true;
}

QByteArray TextMessageSerializer::toByteArray(const TextMessage &textMessage)
{
    // A null message encodes as an empty array.
    if (textMessage.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt64(textMessage.textMessageId());
    args.appendInt64(textMessage.userId());
    args.appendInt64(textMessage.roomId());
    args.appendInt64(textMessage.parentTextMessageId());
    args.appendInt16(textMessage.textMessageType().value());
    args.appendInt8(textMessage.textMarkupType().value());
    args.appendString(textMessage.text());
    args.appendByteArray(textMessage.properties().toByteArray());
    args.appendInt64(textMessage.createdUtcMillis());
    args.appendInt64(textMessage.lastModifiedUtcMillis());
    return args.toByteArray();
}

QByteArray TextMessageSerializer::toByteArray(const TextMessageSet &textMessages, int maxByteCount,
                                              int *writtenCount)
{
    // A ByteArray element costs its tag byte and its 32-bit length before the
    // bytes. The running total stands for the list's byte size, so the list
    // is never measured or serialised again while it grows.
    constexpr qint64 kElementOverhead = 1 + 4;
    // The count defaults to the whole set and is lowered only when a message does not fit.
    if (writtenCount) {
        *writtenCount = static_cast<int>(textMessages.size());
    }
    ArgList args;
    qint64 byteCount = 0;
    int index = 0;
    for (const TextMessage &textMessage : textMessages) {
        const QByteArray messageBytes = toByteArray(textMessage);
        // Each message costs 5 bytes plus its own encoding. With a limit of 100 and messages of 40
        // and 50 bytes, the running total goes 45, then 100. Both fit, because only a total above
        // the limit stops.
        const qint64 nextByteCount = byteCount + kElementOverhead + messageBytes.size();
        // The first message that does not fit ends the loop, even if a smaller one later would
        // fit. What is written is always a prefix of the set's order. A limit below 5 writes
        // nothing and reports 0.
        if (nextByteCount > maxByteCount) {
            if (writtenCount) {
                *writtenCount = index;
            }
            break;
        }
        args.appendByteArray(messageBytes);
        byteCount = nextByteCount;
        ++index;
    }
    // This checks in debug builds that the running total equals the real serialised size.
    Q_ASSERT(args.toByteArray().size() == byteCount);
    return args.toByteArray();
}

} // namespace client_server_protocol
