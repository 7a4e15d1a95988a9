#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"

namespace client_server_protocol {

// Answers AttachmentThumbnailRequest with the stored image bytes, or with
// none and a CommonError when no thumbnail can be read.
//
// Arguments: Int32 request id, ByteArray error, Int64 attachment id,
// ByteArray image bytes.
class AttachmentThumbnailResponse : public Response
{
public:
    // The null response: no error, attachment 0, no image.
    AttachmentThumbnailResponse();
    AttachmentThumbnailResponse(qint32 requestId, const ResponseError &error, qint64 attachmentId,
                                const QByteArray &thumbnailImageData);

    qint64 attachmentId() const { return m_attachmentId; }
    const QByteArray &thumbnailImageData() const { return m_thumbnailImageData; }

    // In sequence; a missing or mistyped argument logs "Wrong args:" at
    // critical level and gives the null response. The error read is kept
    // (damaged error bytes read as NoError). Further arguments are ignored.
    static AttachmentThumbnailResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The image only as its length.
    QString toString() const override;

private:
    qint64 m_attachmentId;
    QByteArray m_thumbnailImageData;
};

} // namespace client_server_protocol
