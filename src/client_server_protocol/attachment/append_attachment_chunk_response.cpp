/*
 * Reads, writes and prints AppendAttachmentChunkResponse by hand, so the outcome travels as a
 * trailing Int8 after a placeholder byte array and the base's error is never sent.
 */
#include "client_server_protocol/attachment/append_attachment_chunk_response.h"

#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

AppendAttachmentChunkResponse::AppendAttachmentChunkResponse()
    : Response(NetworkMessageType::AppendAttachmentChunkResponse)
    , m_attachmentId(0)
{
}

AppendAttachmentChunkResponse::AppendAttachmentChunkResponse(qint32 requestId, qint64 attachmentId,
                                                             AppendAttachmentChunkError error)
    : Response(NetworkMessageType::AppendAttachmentChunkResponse, requestId, ResponseError())
    , m_attachmentId(attachmentId)
    , m_error(error)
{
}

AppendAttachmentChunkResponse AppendAttachmentChunkResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    // The placeholder is read and dropped; it must still be read to move the reader on to the
    // attachment id.
    reader.readByteArray();
    const qint64 attachmentId = reader.readInt64();
    const bool hasOutcome = reader.hasNext();
    // Without a fourth argument the outcome is Ok before fromInt, so a three-argument list gives
    // Ok.
    const qint8 outcome = hasOutcome ? reader.readInt8() : qint8(AppendAttachmentChunkError::Ok);
    // A single hasError() check after all the reads covers every argument read before it, the
    // optional outcome included.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return AppendAttachmentChunkResponse();
    }
    return AppendAttachmentChunkResponse(requestId, attachmentId, AppendAttachmentChunkError::fromInt(outcome));
}

ArgList AppendAttachmentChunkResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(QByteArray());
    args.appendInt64(m_attachmentId);
    // The outcome is narrowed to one byte; the members 0 to 6 all fit.
    args.appendInt8(qint8(m_error.toInt()));
    return args;
}

QString AppendAttachmentChunkResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_attachmentId"), QString::number(m_attachmentId));
    builder.add(QStringLiteral("m_error.name()"), m_error.name());
    return builder.toString();
}

} // namespace client_server_protocol
