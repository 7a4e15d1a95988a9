#include "engine/impl/user_thumbnail_maker.h"

#include "engine/impl/engine_log.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QImageIOHandler>
#include <QtGui/QImageReader>

namespace engine_impl {

namespace {

quint8 byteAt(const QByteArray &bytes, qsizetype index)
{
    return quint8(bytes.at(index));
}

// A PNG whose header says its rows are stored in order (no Adam7 interlace):
// Qt's reader then scales it as the rows arrive.
bool isSequentialPng(const QByteArray &bytes)
{
    static const QByteArray signature = QByteArrayLiteral("\x89PNG\r\n\x1a\n");
    // Signature, IHDR length and type, width, height, depth, colour type,
    // compression, filter, then the interlace method at offset 28.
    return bytes.size() > 28 && bytes.startsWith(signature) && bytes.mid(12, 4) == "IHDR" && byteAt(bytes, 28) == 0;
}

// A JPEG whose first frame header is sequential (baseline, extended or
// arithmetic), which libjpeg decodes scaled without keeping the whole
// image's coefficients as it must for a progressive one.
bool isSequentialJpeg(const QByteArray &bytes)
{
    if (bytes.size() < 4 || byteAt(bytes, 0) != 0xff || byteAt(bytes, 1) != 0xd8) {
        return false;
    }
    qsizetype at = 2;
    while (at + 4 <= bytes.size()) {
        if (byteAt(bytes, at) != 0xff) {
            return false;
        }
        const quint8 marker = byteAt(bytes, at + 1);
        if (marker == 0xff) { // fill byte
            ++at;
            continue;
        }
        switch (marker) {
        case 0xc0:
        case 0xc1:
        case 0xc9:
            return true;
        case 0xc2:
        case 0xc3:
        case 0xc5:
        case 0xc6:
        case 0xc7:
        case 0xca:
        case 0xcb:
        case 0xcd:
        case 0xce:
        case 0xcf:
        case 0xd9: // end of image
        case 0xda: // scan data before a frame header
            return false;
        default:
            break;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2; // markers without a length
            continue;
        }
        const int length = (byteAt(bytes, at + 2) << 8) | byteAt(bytes, at + 3);
        if (length < 2) {
            return false;
        }
        at += 2 + length;
    }
    return false;
}

// Reads the header through reader, which reads imageData.
UserThumbnailMaker::Header readHeaderWith(QImageReader &reader, const QByteArray &imageData)
{
    UserThumbnailMaker::Header header;
    header.size = reader.size();
    const bool isRowDecoded = reader.supportsOption(QImageIOHandler::ScaledSize)
        && (isSequentialPng(imageData) || isSequentialJpeg(imageData));
    header.maxPixels =
        isRowDecoded ? UserThumbnailMaker::kMaxRowDecodedPixels : UserThumbnailMaker::kMaxWholeDecodedPixels;
    return header;
}

} // namespace

QString UserThumbnailMaker::Header::oversizedText() const
{
    return QStringLiteral("The user picture is larger than %1 pixels.").arg(maxPixels);
}

UserThumbnailMaker::Header UserThumbnailMaker::readHeader(const QByteArray &imageData)
{
    const QByteArray head = QByteArray::fromRawData(imageData.constData(), qMin(imageData.size(), kMaxHeaderBytes));
    QBuffer buffer;
    buffer.setData(head);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readHeaderWith(reader, head);
}

QByteArray UserThumbnailMaker::makeThumbnail(const QByteArray &imageData)
{
    QBuffer buffer;
    buffer.setData(imageData);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const Header header = readHeaderWith(reader, imageData);
    if (!header.size.isValid() || header.isOversized()) {
        return QByteArray();
    }
    // The thumbnail ignores the aspect ratio, so each side shrinks on its own.
    if (header.size.width() > kDecodedSide || header.size.height() > kDecodedSide) {
        reader.setScaledSize(header.size.boundedTo(QSize(kDecodedSide, kDecodedSide)));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        return QByteArray();
    }
    const QImage thumbnail = image.scaled(kSize, kSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
