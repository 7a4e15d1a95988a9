/*
 * Converts the request that stores an attachment's thumbnail between an argument list and an
 * object. fromArgs reads the request id, the attachment id and the image bytes in sequence with an
 * ArgReader. toArgs appends the attachment id and image after requestIdArgs() in the same order.
 * The image bytes are passed through without being decoded or checked.
 */
#include "client_server_protocol/src/set_attachment_thumbnail_request.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SetAttachmentThumbnailRequest::SetAttachmentThumbnailRequest()
    : Request(NetworkMessageType::SetAttachmentThumbnailRequest)
    , m_attachmentId(0)
{
}

SetAttachmentThumbnailRequest::SetAttachmentThumbnailRequest(qint32 requestId, qint64 attachmentId,
                                                             const QByteArray &thumbnailImageData)
    : Request(NetworkMessageType::SetAttachmentThumbnailRequest, requestId)
    , m_attachmentId(attachmentId)
    , m_thumbnailImageData(thumbnailImageData)
{
}

SetAttachmentThumbnailRequest SetAttachmentThumbnailRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint64 attachmentId = reader.readInt64();
    const QByteArray thumbnailImageData = reader.readByteArray();
    // One check after all three reads means any missing or mistyped argument gives the null
    // request. An empty image byte array still reads successfully.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return SetAttachmentThumbnailRequest();
    }
    return SetAttachmentThumbnailRequest(requestId, attachmentId, thumbnailImageData);
}

ArgList SetAttachmentThumbnailRequest::toArgs() const
{
    // The order must match fromArgs: the id, then the attachment id, then the image bytes.
    ArgList args = requestIdArgs();
    args.appendInt64(m_attachmentId);
    args.appendByteArray(m_thumbnailImageData);
    return args;
}

QString SetAttachmentThumbnailRequest::toString() const
{
    // The text is built from the type name, so isNull() and the request id are added by hand and
    // always appear.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("isNull()"), isNull());
    builder.add(QStringLiteral("requestId()"), QString::number(requestId()));
    builder.add(QStringLiteral("m_attachmentId"), QString::number(m_attachmentId));
    // Only the byte count is logged, so the image bytes never reach the log. For a QByteArray,
    // size() gives the same number the length() label names.
    builder.add(QStringLiteral("m_thumbnailImageData.length()"), QString::number(m_thumbnailImageData.size()));
    return builder.toString();
}

} // namespace client_server_protocol
