/*
 * Converts AttachmentChunkResponse to and from an ArgList of request id, error, attachment id,
 * offset and data, and renders it for logs. fromArgs reads all five in sequence with an ArgReader
 * and checks for a failed read once at the end. The data bytes then travel into the response by
 * move, through the constructor's by-value parameter. toArgs begins with the base class's request
 * id and error arguments, so its order matches the reads.
 */
#include "client_server_protocol/src/attachment_chunk_response.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

#include <utility>

namespace client_server_protocol {

AttachmentChunkResponse::AttachmentChunkResponse()
    : Response(NetworkMessageType::AttachmentChunkResponse)
    , m_attachmentId(0)
    , m_offset(0)
{
}

AttachmentChunkResponse::AttachmentChunkResponse(qint32 requestId, const ResponseError &error, qint64 attachmentId,
                                                 qint64 offset, QByteArray data)
    : Response(NetworkMessageType::AttachmentChunkResponse, requestId, error)
    , m_attachmentId(attachmentId)
    , m_offset(offset)
    , m_data(std::move(data))
{
}

AttachmentChunkResponse AttachmentChunkResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QByteArray errorBytes = reader.readByteArray();
    const qint64 attachmentId = reader.readInt64();
    const qint64 offset = reader.readInt64();
    // Not const so that it can be moved into the response below.
    QByteArray data = reader.readByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return AttachmentChunkResponse();
    }
    // The error bytes are decoded only once every read has succeeded.
    return AttachmentChunkResponse(requestId, ResponseError::fromByteArray(errorBytes), attachmentId, offset,
                                   std::move(data));
}

ArgList AttachmentChunkResponse::toArgs() const
{
    // requestIdAndErrorArgs fills the first two positions; the three appends follow in the order
    // fromArgs reads them.
    ArgList args = requestIdAndErrorArgs();
    args.appendInt64(m_attachmentId);
    args.appendInt64(m_offset);
    args.appendByteArray(m_data);
    return args;
}

QString AttachmentChunkResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_attachmentId"), QString::number(m_attachmentId));
    builder.add(QStringLiteral("m_offset"), QString::number(m_offset));
    builder.add(QStringLiteral("m_data.size()"), QString::number(m_data.size()));
    return builder.toString();
}

} // namespace client_server_protocol
