#include "engine/impl/user_thumbnail_maker.h"

#include "engine/impl/engine_log.h"
#include "engine/impl/image_header.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

namespace engine_impl {

namespace {

// The Qt reader of each format the header reader knows.
QByteArray readerFormat(ImageHeader::Format format)
{
    switch (format) {
    case ImageHeader::Format::Png:
        return QByteArrayLiteral("png");
    case ImageHeader::Format::Jpeg:
        return QByteArrayLiteral("jpeg");
    case ImageHeader::Format::Gif:
        return QByteArrayLiteral("gif");
    case ImageHeader::Format::Bmp:
        return QByteArrayLiteral("bmp");
    case ImageHeader::Format::None:
    case ImageHeader::Format::Other:
        break;
    }
    return QByteArray();
}

QString withArticle(const QString &formatName)
{
    // "an ICO image", "an MNG image", "a TIFF image": the names are spoken
    // letter by letter, M and X with a vowel first.
    const bool takesAn = QStringLiteral("AEIOUMX").contains(formatName.left(1));
    return (takesAn ? QStringLiteral("an ") : QStringLiteral("a ")) + formatName;
}

void limitReaderAllocations()
{
    // Set once for the process: the limit is shared by every reader.
    static const bool isLimited = [] {
        QImageReader::setAllocationLimit(UserThumbnailMaker::kAllocationLimitMiB);
        return true;
    }();
    Q_UNUSED(isLimited);
}

} // namespace

QString UserThumbnailMaker::refusal(const QByteArray &imageData)
{
    return refusal(ImageHeader::read(imageData));
}

QString UserThumbnailMaker::refusal(const ImageHeader &header)
{
    if (header.isNull()) {
        return QString();
    }
    if (header.format() == ImageHeader::Format::Other) {
        return QStringLiteral("The user picture is %1 image; a user picture is a PNG, JPEG, GIF or BMP image.")
            .arg(withArticle(header.formatName()));
    }
    if (!header.isReadable()) {
        // A JPEG, GIF or BMP cut short or damaged before its size is stored
        // like bytes that are no image, as directories and clients have long
        // sent them; a PNG's header is fixed, and one past the PNG reader's
        // sides is one the README has always called larger than it may be.
        if (header.format() != ImageHeader::Format::Png) {
            return QString();
        }
        return QStringLiteral("The user picture is a PNG image whose header cannot be read.");
    }
    if (header.isRowDecoded() && qint64(header.size().width()) * header.size().height() > kMaxRowDecodedPixels) {
        return QStringLiteral("The user picture is larger than %1 pixels.").arg(kMaxRowDecodedPixels);
    }
    if (header.decodeBytes(kDecodedSide) > kMaxDecodeBytes) {
        return QStringLiteral("The user picture needs more than %1 bytes to decode.").arg(kMaxDecodeBytes);
    }
    if (header.format() == ImageHeader::Format::Jpeg && !header.isRowDecoded()
        && header.blockPasses() > kMaxJpegBlockPasses) {
        return QStringLiteral("The user picture's scans pass over more than %1 blocks.").arg(kMaxJpegBlockPasses);
    }
    if (header.format() == ImageHeader::Format::Gif && header.expandedPixels() > header.expandedPixelLimit()) {
        return QStringLiteral("The user picture's image data expands to more than %1 pixels.")
            .arg(header.expandedPixelLimit());
    }
    return QString();
}

bool UserThumbnailMaker::isSmall(const ImageHeader &header)
{
    constexpr qint64 kSmallPixels = 1024 * 1024;
    return qint64(header.size().width()) * header.size().height() <= kSmallPixels
        && header.blockPasses() <= kMaxJpegBlockPasses / 16;
}

QByteArray UserThumbnailMaker::makeThumbnail(const QByteArray &imageData)
{
    const ImageHeader header = ImageHeader::read(imageData);
    const QByteArray format = readerFormat(header.format());
    if (format.isEmpty() || !header.isReadable() || !refusal(header).isEmpty()) {
        return QByteArray();
    }
    limitReaderAllocations();
    QByteArray decodable = ImageHeader::decodableBytes(imageData);
    QBuffer buffer(&decodable);
    buffer.open(QIODevice::ReadOnly);
    // The format the header named, never one guessed from the content.
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = header.size();
    if (size.width() > kDecodedSide || size.height() > kDecodedSide) {
        reader.setScaledSize(size.boundedTo(QSize(kDecodedSide, kDecodedSide)));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        return QByteArray();
    }
    // 16-bit and palette pictures reach the JPEG writer as plain 32-bit RGB.
    const QImage thumbnail = image.scaled(kSize, kSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer output(&bytes);
    output.open(QIODevice::WriteOnly);
    if (!thumbnail.save(&output, "JPEG", -1)) {
        // Only a missing JPEG writer gets here.
        engineCritical() << "Cannot encode thumbnail as JPEG";
        return QByteArray();
    }
    return bytes;
}

} // namespace engine_impl
