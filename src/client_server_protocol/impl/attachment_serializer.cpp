/*
 * Serialises attachment records and sets through one field table. The table's order fixes the
 * element order of a record's ArgList. The functions below forward to it, adding the conversion to
 * and from AttachmentSet and an optional memo of records already serialised.
 */
#include "client_server_protocol/impl/attachment_serializer.h"

#include "client_server_protocol/impl/record_fields.h"
#include "client_server_protocol/impl/serialized_record_memo.h"

namespace client_server_protocol_impl::record_fields {

using AttachmentFields = RecordFields<Attachment, ReadErrors::Logged,
                                      Field<&Attachment::attachmentId, Int64>,
                                      Field<&Attachment::textMessageId, Int64>,
                                      Field<&Attachment::roomId, Int64>,
                                      Field<&Attachment::attachmentState, Enum8<AttachmentState>>,
                                      Field<&Attachment::fileName, String>,
                                      Field<&Attachment::fileSize, Int64>,
                                      Field<&Attachment::fileChecksum, Bytes>,
                                      Field<&Attachment::properties, Properties<AttachmentProperties>>,
                                      Field<&Attachment::createdUtcMillis, Int64>,
                                      Field<&Attachment::lastModifiedUtcMillis, Int64>>;

} // namespace client_server_protocol_impl::record_fields

namespace client_server_protocol {

using client_server_protocol_impl::record_fields::AttachmentFields;

bool AttachmentSerializer::fromByteArray(const QByteArray &bytes, Attachment *attachment)
{
    return AttachmentFields::fromByteArray(bytes, attachment);
}

bool AttachmentSerializer::fromByteArray(const QByteArray &bytes, AttachmentSet *attachments)
{
    QList<Attachment> list;
    // *attachments is assigned only after the whole list decodes, so a failure leaves it
    // untouched.
    if (!AttachmentFields::listFromByteArray(bytes, &list)) {
        return false;
    }
    *attachments = AttachmentSet(list);
    return true;
}

QByteArray AttachmentSerializer::toByteArray(const Attachment &attachment)
{
    return AttachmentFields::toByteArray(attachment);
}

QByteArray AttachmentSerializer::toByteArray(const AttachmentSet &attachments, const SerializedRecordMemo *memo)
{
    // Without a memo, every record is encoded afresh through the field table.
    if (!memo)
        return AttachmentFields::listToByteArray(attachments);
    // With a memo, each record's bytes come from memo->attachment, so records the memo already
    // holds are not encoded again; the list framing comes from record_list_codec.
    return client_server_protocol_impl::record_list_codec::toByteArray(
        attachments, [memo](const Attachment &attachment) { return memo->attachment(attachment); });
}

} // namespace client_server_protocol
