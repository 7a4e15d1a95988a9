/*
 * Converts AttachmentChunkRequest to and from an ArgList and renders it for logs. fromArgs fetches
 * the request id, attachment id and offset by index. It reads the length at index 3 only when the
 * list has more than three elements. toArgs always writes all four, so a request read without a
 * length is written back with kDefaultDataChunkLength spelled out.
 */
#include "client_server_protocol/src/attachment_chunk_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

AttachmentChunkRequest::AttachmentChunkRequest()
    : Request(NetworkMessageType::AttachmentChunkRequest)
    , m_attachmentId(0)
    , m_dataChunkOffset(0)
    , m_dataChunkLength(0)
{
}

AttachmentChunkRequest::AttachmentChunkRequest(qint32 requestId, qint64 attachmentId, qint64 dataChunkOffset,
                                               qint32 dataChunkLength)
    : Request(NetworkMessageType::AttachmentChunkRequest, requestId)
    , m_attachmentId(attachmentId)
    , m_dataChunkOffset(dataChunkOffset)
    , m_dataChunkLength(dataChunkLength)
{
}

AttachmentChunkRequest AttachmentChunkRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 attachmentId = 0;
    qint64 dataChunkOffset = 0;
    // Preset to the default so that a three-element list keeps it: from the arguments [7, 42, 0]
    // the request gets length 1024000.
    qint32 dataChunkLength = kDefaultDataChunkLength;
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &attachmentId) || !args.getInt64(2, &dataChunkOffset)
        || (args.count() > 3 && !args.getInt32(3, &dataChunkLength))) {
        qCritical() << "Wrong args:" << args.toString();
        return AttachmentChunkRequest();
    }
    return AttachmentChunkRequest(requestId, attachmentId, dataChunkOffset, dataChunkLength);
}

ArgList AttachmentChunkRequest::toArgs() const
{
    ArgList args = requestIdArgs();
    args.appendInt64(m_attachmentId);
    args.appendInt64(m_dataChunkOffset);
    // Written even when it equals the default, so the receiver never falls back to its own
    // default.
    args.appendInt32(m_dataChunkLength);
    return args;
}

QString AttachmentChunkRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_attachmentId"), QString::number(m_attachmentId));
    builder.add(QStringLiteral("m_dataChunkOffset"), QString::number(m_dataChunkOffset));
    builder.add(QStringLiteral("m_dataChunkLength"), QString::number(m_dataChunkLength));
    return builder.toString();
}

} // namespace client_server_protocol
