/*
 * Turns Attachment records and AttachmentSets into ArgList bytes and back. A single record is ten
 * fields in a fixed order, and the read and write sides must keep that order matched. Sets go
 * through record_list_codec, which calls the single-record functions once per element. An empty
 * byte array and a null attachment stand for each other in both directions.
 */
#include "client_server_protocol/src/impl/attachment_serializer.h"

#include "client_server_protocol/src/impl/record_list_codec.h"

#include "qtaux/qtaux_core/src/serialization/arg_list.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

bool AttachmentSerializer::fromByteArray(const QByteArray &bytes, Attachment *attachment)
{
    // Empty bytes are the encoding of the null attachment, which toByteArray produces. They decode
    // successfully instead of failing the reads.
    if (bytes.isEmpty()) {
        *attachment = Attachment();
        return true;
    }
    ArgReader reader(bytes);
    const qint64 attachmentId = reader.readInt64();
    const qint64 textMessageId = reader.readInt64();
    const qint64 roomId = reader.readInt64();
    // The state travels as a signed 8-bit value and is turned back into an AttachmentState by
    // fromInt.
    const qint8 attachmentState = reader.readInt8();
    const QString fileName = reader.readString();
    const qint64 fileSize = reader.readInt64();
    const QByteArray fileChecksum = reader.readByteArray();
    // The properties are a nested byte array, decoded by AttachmentProperties only after every
    // read has succeeded.
    const QByteArray properties = reader.readByteArray();
    const qint64 createdUtcMillis = reader.readInt64();
    const qint64 lastModifiedUtcMillis = reader.readInt64();
    // The reader's error text is logged, and *attachment is left untouched when this returns
    // false.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    *attachment = Attachment(attachmentId, textMessageId, roomId, AttachmentState::fromInt(attachmentState), fileName,
                             fileSize, fileChecksum, AttachmentProperties::fromByteArray(properties),
                             createdUtcMillis, lastModifiedUtcMillis);
    return true;
}

bool AttachmentSerializer::fromByteArray(const QByteArray &bytes, AttachmentSet *attachments)
{
    // Records are collected in a list first, so *attachments changes only when every element
    // decodes.
    QList<Attachment> list;
    if (!client_server_protocol_impl::record_list_codec::fromByteArray(
                bytes, &list, [](const QByteArray &recordBytes, Attachment *record) {
                    return fromByteArray(recordBytes, record);
                })) {
        return false;
    }
    *attachments = AttachmentSet(list);
    return true;
}

QByteArray AttachmentSerializer::toByteArray(const Attachment &attachment)
{
    // A null attachment writes no fields at all, only an empty array.
    if (attachment.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt64(attachment.attachmentId());
    args.appendInt64(attachment.textMessageId());
    args.appendInt64(attachment.roomId());
    // The field order here must match the read order in fromByteArray exactly: ids, state, name,
    // size, checksum, properties, then both timestamps.
    args.appendInt8(attachment.attachmentState().value());
    args.appendString(attachment.fileName());
    args.appendInt64(attachment.fileSize());
    args.appendByteArray(attachment.fileChecksum());
    args.appendByteArray(attachment.properties().toByteArray());
    args.appendInt64(attachment.createdUtcMillis());
    args.appendInt64(attachment.lastModifiedUtcMillis());
    return args.toByteArray();
}

QByteArray AttachmentSerializer::toByteArray(const AttachmentSet &attachments)
{
    return client_server_protocol_impl::record_list_codec::toByteArray(
            attachments, [](const Attachment &attachment) { return toByteArray(attachment); });
}

} // namespace client_server_protocol
