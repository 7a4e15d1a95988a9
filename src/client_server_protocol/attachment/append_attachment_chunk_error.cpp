/*
 * Maps AppendAttachmentChunkError numbers and names through one table built from the member rows.
 */
#include "client_server_protocol/attachment/append_attachment_chunk_error.h"

namespace append_attachment_chunk_error {

// Built from the same X-macro rows as the enum, so adding a row updates the enum, fromInt and
// name() together.
constexpr qtaux::ClosedSetTable kMembers{
    {CLIENT_SERVER_PROTOCOL_APPEND_ATTACHMENT_CHUNK_ERROR_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};

} // namespace append_attachment_chunk_error

AppendAttachmentChunkError AppendAttachmentChunkError::fromInt(int intValue)
{
    return AppendAttachmentChunkError(static_cast<Value>(append_attachment_chunk_error::kMembers.fromInt(
        intValue, Ok, "Unexpected value:", QTAUX_LOG_SITE)));
}

QString AppendAttachmentChunkError::name() const
{
    return append_attachment_chunk_error::kMembers.name(int(m_value), "Unexpected m_value:", QTAUX_LOG_SITE);
}
