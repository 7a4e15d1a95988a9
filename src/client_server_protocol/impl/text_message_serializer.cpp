/*
 * Maps TextMessage and TextMessageSet to ArgList bytes through the TextMessageFields table, whose
 * Field order is the wire order for both reading and writing. Set reading decodes every element
 * before it touches the output. Set writing serialises each message once, or takes it from the
 * memo. It keeps a running byte total so it can stop at the budget without measuring the list
 * again.
 */
#include "client_server_protocol/impl/text_message_serializer.h"

#include "client_server_protocol/impl/record_fields.h"
#include "client_server_protocol/impl/serialized_record_memo.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

namespace client_server_protocol_impl::record_fields {

using TextMessageFields = RecordFields<TextMessage, ReadErrors::Logged,
                                       Field<&TextMessage::textMessageId, Int64>,
                                       Field<&TextMessage::userId, Int64>,
                                       Field<&TextMessage::roomId, Int64>,
                                       Field<&TextMessage::parentTextMessageId, Int64>,
                                       Field<&TextMessage::textMessageType, Enum16<TextMessageType>>,
                                       Field<&TextMessage::textMarkupType, Enum8<TextMarkupType>>,
                                       Field<&TextMessage::text, String>,
                                       Field<constGetter(&TextMessage::properties), Properties<TextMessageProperties>>,
                                       Field<&TextMessage::createdUtcMillis, Int64>,
                                       Field<&TextMessage::lastModifiedUtcMillis, Int64>>;

} // namespace client_server_protocol_impl::record_fields

namespace client_server_protocol {

using client_server_protocol_impl::record_fields::TextMessageFields;

bool TextMessageSerializer::fromByteArray(const QByteArray &bytes, TextMessage *textMessage)
{
    return TextMessageFields::fromByteArray(bytes, textMessage);
}

bool TextMessageSerializer::fromByteArray(const QByteArray &bytes, TextMessageSet *textMessages)
{
    QList<TextMessage> list;
    // The whole list decodes first, so a failure leaves *textMessages as it was.
    if (!TextMessageFields::listFromByteArray(bytes, &list)) {
        return false;
    }
    *textMessages = TextMessageSet(list);
    return true;
}

QByteArray TextMessageSerializer::toByteArray(const TextMessage &textMessage)
{
    return TextMessageFields::toByteArray(textMessage);
}

QByteArray TextMessageSerializer::toByteArray(const TextMessageSet &textMessages, int maxByteCount,
                                              int *writtenCount, const SerializedRecordMemo *memo)
{
    // A ByteArray element costs its tag byte and its 32-bit length before the
    // bytes. The running total stands for the list's byte size, so the list
    // is never measured or serialised again while it grows.
    constexpr qint64 kElementOverhead = 1 + 4;
    // Preset to the full count; only an early stop below lowers it.
    if (writtenCount) {
        *writtenCount = static_cast<int>(textMessages.size());
    }
    ArgList args;
    qint64 byteCount = 0;
    int index = 0;
    for (const TextMessage &textMessage : textMessages) {
        const QByteArray messageBytes = memo ? memo->textMessage(textMessage) : toByteArray(textMessage);
        // Example: maxByteCount 100 with messages of 40 and 50 bytes gives 45 after the first and
        // 100 after the second, which still fits. A third message of any size would then go over.
        const qint64 nextByteCount = byteCount + kElementOverhead + messageBytes.size();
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
    // In debug builds, checks that the running total matches the real encoding. This holds only
    // while every element costs exactly kElementOverhead plus its bytes. With nothing written,
    // both are zero.
    Q_ASSERT(args.toByteArray().size() == byteCount);
    return args.toByteArray();
}

} // namespace client_server_protocol
