#include "engine/impl/user_thumbnail_maker.h"

#include "engine/impl/engine_log.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

namespace engine_impl {

QByteArray UserThumbnailMaker::makeThumbnail(const QByteArray &imageData)
{
    const QImage image = QImage::fromData(imageData);
    if (image.isNull()) {
        return QByteArray();
    }
    const QImage thumbnail = image.scaled(kSize, kSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!thumbnail.save(&buffer, "JPEG", -1)) {
        // Only a missing JPEG writer gets here.
        engineCritical() << "Cannot encode thumbnail as JPEG";
        return QByteArray();
    }
    return bytes;
}

} // namespace engine_impl
