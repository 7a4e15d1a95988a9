#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtCore/QString>

namespace engine_impl {

// Turns the image bytes of a user's picture, as a client uploaded them, into
// the thumbnail that clients show in lists. Stateless and reentrant: the
// engine runs it on worker threads.
//
// What a picture costs to decode is known from its header before any pixel
// is read. Baseline JPEG and non-interlaced PNG are decoded row by row,
// already scaled down, in memory of a few rows; every other kind (progressive
// JPEG, interlaced PNG, GIF, BMP, TIFF, WebP, ...) is decoded whole and gets
// a tighter bound. A picture past its bound, or whose header tells no size,
// is never decoded.
class UserThumbnailMaker
{
public:
    UserThumbnailMaker() = delete;

    // Width and height of every thumbnail, in pixels.
    static constexpr int kSize = 64;
    // The most pixels of a picture decoded row by row (6000 by 4000, a large
    // camera photo): about 0.4 s of one core at worst.
    static constexpr qint64 kMaxRowDecodedPixels = 6000LL * 4000;
    // The most pixels of a picture decoded whole (2048 by 2048): 16 MiB of
    // decoded image.
    static constexpr qint64 kMaxWholeDecodedPixels = 2048LL * 2048;
    // Pictures wider or taller than this are decoded already scaled down to it.
    static constexpr int kDecodedSide = 256;

    // What the header of a picture announces, read without decoding it.
    struct Header
    {
        // Invalid when the bytes are no image whose header tells its size.
        QSize size;
        // The bound of the picture's kind: kMaxRowDecodedPixels or kMaxWholeDecodedPixels.
        qint64 maxPixels = 0;

        bool isOversized() const { return size.isValid() && qint64(size.width()) * size.height() > maxPixels; }
        // "The user picture is larger than <maxPixels> pixels."
        QString oversizedText() const;
    };

    // How much of a picture readHeader reads: enough for the header of a
    // photo with its metadata, little enough for the main thread (some
    // readers parse a header number digit by digit).
    static constexpr qsizetype kMaxHeaderBytes = 128 * 1024;

    // The header of imageData as far as its first kMaxHeaderBytes tell it;
    // makeThumbnail reads it again from the whole picture.
    static Header readHeader(const QByteArray &imageData);

    // The picture decoded in whatever format its bytes announce (JPEG, PNG,
    // BMP, ... as far as Qt's image readers know it), stretched to kSize by
    // kSize ignoring the aspect ratio, smoothly scaled, and encoded as JPEG
    // with the writer's default quality. Empty when the bytes are no readable
    // image, when the header tells no size, or when the picture is past the
    // bound of its kind. Never fails otherwise on what a client sent.
    static QByteArray makeThumbnail(const QByteArray &imageData);
};

} // namespace engine_impl
