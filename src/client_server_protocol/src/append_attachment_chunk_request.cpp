/*
 * Converts AppendAttachmentChunkRequest to and from an ArgList of request id, attachment id, chunk
 * offset and chunk bytes, and renders it for logs. fromArgs fetches each argument by its index
 * into zero-initialised locals. The short-circuited || stops at the first argument that is missing
 * or mistyped. toArgs begins with the base class's request id argument and appends the other three
 * in the same index order.
 */
#include "client_server_protocol/src/append_attachment_chunk_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

AppendAttachmentChunkRequest::AppendAttachmentChunkRequest()
    : Request(NetworkMessageType::AppendAttachmentChunkRequest)
    , m_attachmentId(0)
    , m_chunkOffset(0)
{
}

AppendAttachmentChunkRequest::AppendAttachmentChunkRequest(qint32 requestId, qint64 attachmentId,
                                                           qint64 chunkOffset, const QByteArray &chunkData)
    : Request(NetworkMessageType::AppendAttachmentChunkRequest, requestId)
    , m_attachmentId(attachmentId)
    , m_chunkOffset(chunkOffset)
    , m_chunkData(chunkData)
{
}

AppendAttachmentChunkRequest AppendAttachmentChunkRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 attachmentId = 0;
    qint64 chunkOffset = 0;
    QByteArray chunkData;
    // Short-circuit example: if index 1 is not an Int64, indexes 2 and 3 are never fetched and the
    // null request is returned.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &attachmentId) || !args.getInt64(2, &chunkOffset)
        || !args.getByteArray(3, &chunkData)) {
        qCritical() << "Wrong args:" << args.toString();
        return AppendAttachmentChunkRequest();
    }
    return AppendAttachmentChunkRequest(requestId, attachmentId, chunkOffset, chunkData);
}

ArgList AppendAttachmentChunkRequest::toArgs() const
{
    // requestIdArgs fills index 0, so the three appends land at 1, 2 and 3, where fromArgs looks
    // for them.
    ArgList args = requestIdArgs();
    args.appendInt64(m_attachmentId);
    args.appendInt64(m_chunkOffset);
    args.appendByteArray(m_chunkData);
    return args;
}

QString AppendAttachmentChunkRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_attachmentId"), QString::number(m_attachmentId));
    builder.add(QStringLiteral("m_chunkOffset"), QString::number(m_chunkOffset));
    builder.add(QStringLiteral("m_chunkData.size()"), QString::number(m_chunkData.size()));
    return builder.toString();
}

} // namespace client_server_protocol
