/*
 * Converts the request that stores an attachment file's checksum between an argument list and an
 * object. fromArgs reads the request id, the attachment id and the checksum bytes in sequence with
 * an ArgReader. toArgs appends the attachment id and checksum after requestIdArgs() in the same
 * order. The checksum's length is passed through unchecked.
 */
#include "client_server_protocol/src/set_attachment_file_checksum_request.h"

#include "client_server_protocol/src/impl/message_field_text.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SetAttachmentFileChecksumRequest::SetAttachmentFileChecksumRequest()
    : Request(NetworkMessageType::SetAttachmentFileChecksumRequest)
    , m_attachmentId(0)
{
}

SetAttachmentFileChecksumRequest::SetAttachmentFileChecksumRequest(qint32 requestId, qint64 attachmentId,
                                                                   const QByteArray &attachmentFileChecksum)
    : Request(NetworkMessageType::SetAttachmentFileChecksumRequest, requestId)
    , m_attachmentId(attachmentId)
    , m_attachmentFileChecksum(attachmentFileChecksum)
{
}

SetAttachmentFileChecksumRequest SetAttachmentFileChecksumRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint64 attachmentId = reader.readInt64();
    const QByteArray attachmentFileChecksum = reader.readByteArray();
    // A single error check covers all three reads. For example, a two-argument list fails the
    // byte-array read and gives the null request, even though the ids read.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return SetAttachmentFileChecksumRequest();
    }
    return SetAttachmentFileChecksumRequest(requestId, attachmentId, attachmentFileChecksum);
}

ArgList SetAttachmentFileChecksumRequest::toArgs() const
{
    // The order must match fromArgs: the id, then the Int64 attachment id, then the raw checksum
    // bytes.
    ArgList args = requestIdArgs();
    args.appendInt64(m_attachmentId);
    args.appendByteArray(m_attachmentFileChecksum);
    return args;
}

QString SetAttachmentFileChecksumRequest::toString() const
{
    // The text is built from the type name instead of debugStringBuilder(), so isNull() and the
    // request id are added explicitly and always appear.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("isNull()"), isNull());
    builder.add(QStringLiteral("requestId()"), QString::number(requestId()));
    builder.add(QStringLiteral("m_attachmentId"), QString::number(m_attachmentId));
    // The raw checksum is shown as hex, two characters per byte, so a 20-byte checksum becomes 40
    // characters and an empty one shows nothing.
    builder.add(QStringLiteral("m_attachmentFileChecksum"),
                client_server_protocol_impl::MessageFieldText::hex(m_attachmentFileChecksum));
    return builder.toString();
}

} // namespace client_server_protocol
