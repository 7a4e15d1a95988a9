#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Stores a thumbnail image for an attachment; the server keeps the bytes as
// they are. Answered by SetAttachmentThumbnailResponse.
//
// Arguments: Int32 request id, Int64 attachment id, ByteArray image bytes.
class SetAttachmentThumbnailRequest : public Request
{
public:
    // The null request: attachment 0, no image.
    SetAttachmentThumbnailRequest();
    SetAttachmentThumbnailRequest(qint32 requestId, qint64 attachmentId, const QByteArray &thumbnailImageData);

    qint64 attachmentId() const { return m_attachmentId; }
    const QByteArray &thumbnailImageData() const { return m_thumbnailImageData; }

    // In sequence; a missing or mistyped argument logs "Wrong args:" at
    // critical level and gives the null request. Further arguments are ignored.
    static SetAttachmentThumbnailRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Lists "isNull()" always (never "[Null]"); the image only as its length.
    QString toString() const override;

private:
    qint64 m_attachmentId;
    QByteArray m_thumbnailImageData;
};

class SetAttachmentThumbnailResponse
    : public FieldlessResponse<SetAttachmentThumbnailResponse, NetworkMessageType::SetAttachmentThumbnailResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
