/*
 * Carries a thumbnail answer as request id, error, attachment id and image bytes. fromArgs reads
 * them in sequence with an ArgReader and toArgs writes them in the same order. Unlike the no-error
 * responses, this one carries its error both ways.
 */
#include "client_server_protocol/src/attachment_thumbnail_response.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

AttachmentThumbnailResponse::AttachmentThumbnailResponse()
    : Response(NetworkMessageType::AttachmentThumbnailResponse)
    , m_attachmentId(0)
{
}

AttachmentThumbnailResponse::AttachmentThumbnailResponse(qint32 requestId, const ResponseError &error,
                                                         qint64 attachmentId, const QByteArray &thumbnailImageData)
    : Response(NetworkMessageType::AttachmentThumbnailResponse, requestId, error)
    , m_attachmentId(attachmentId)
    , m_thumbnailImageData(thumbnailImageData)
{
}

AttachmentThumbnailResponse AttachmentThumbnailResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QByteArray errorBytes = reader.readByteArray();
    const qint64 attachmentId = reader.readInt64();
    const QByteArray thumbnailImageData = reader.readByteArray();
    // ArgReader keeps going after a failed read, so one hasError check after all four reads covers
    // every argument.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return AttachmentThumbnailResponse();
    }
    // The error bytes are decoded only after the read succeeded, so bad error content alone never
    // gives the null response.
    return AttachmentThumbnailResponse(requestId, ResponseError::fromByteArray(errorBytes), attachmentId,
                                       thumbnailImageData);
}

ArgList AttachmentThumbnailResponse::toArgs() const
{
    // requestIdAndErrorArgs supplies the first two arguments, which must stay in the order
    // fromArgs reads them: Int32 first, then ByteArray.
    ArgList args = requestIdAndErrorArgs();
    args.appendInt64(m_attachmentId);
    args.appendByteArray(m_thumbnailImageData);
    return args;
}

QString AttachmentThumbnailResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_attachmentId"), QString::number(m_attachmentId));
    builder.add(QStringLiteral("m_thumbnailImageData.length()"), QString::number(m_thumbnailImageData.size()));
    return builder.toString();
}

} // namespace client_server_protocol
