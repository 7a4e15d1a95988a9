#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace engine_impl {

class ImageHeader;

// Turns the image bytes of a user's picture, as a client uploaded them, into
// the thumbnail that clients show in lists. Stateless and reentrant: the
// engine runs it on worker threads.
//
// Only PNG, JPEG, GIF and BMP pictures are decoded, each by the reader of
// the format its own header names (ImageHeader), and only when that header
// shows the decode stays within the bounds below: about half a second of
// one core and 10 MiB at worst. Baseline JPEG and 8-bit RGB PNG without
// interlace are scaled row by row as they are decoded; every other picture
// is decoded whole and bounded by what that holds. Text and other metadata
// chunks are left out before the reader sees the bytes.
class UserThumbnailMaker
{
public:
    UserThumbnailMaker() = delete;

    // Width and height of every thumbnail, in pixels.
    static constexpr int kSize = 64;
    // The most pixels of a picture decoded row by row (6000 by 4000, a large
    // camera photo): about 0.4 s of one core at worst.
    static constexpr qint64 kMaxRowDecodedPixels = 6000LL * 4000;
    // The most bytes a decode may hold at once (ImageHeader::decodeBytes).
    static constexpr qint64 kMaxDecodeBytes = 10LL * 1024 * 1024;
    // The most 8 by 8 blocks the scans of a progressive or multi-scan JPEG
    // may pass over together: about 0.2 s at worst.
    static constexpr qint64 kMaxJpegBlockPasses = 2000000;
    // Pictures wider or taller than this are decoded already scaled down
    // towards it, each side on its own.
    static constexpr int kDecodedSide = kSize;
    // The allocation limit of every image reader of the process, in MiB: a
    // last guard behind the bounds above.
    static constexpr int kAllocationLimitMiB = 16;

    // Why a picture of these bytes is refused, as the engine tells it; empty
    // when it is accepted: a PNG, JPEG, GIF or BMP within the bounds, or
    // bytes that are no image at all, among them a JPEG, GIF or BMP whose
    // header cannot be read (stored, they give no thumbnail). Refused:
    // another image format ("The user picture is an ICO image; a user
    // picture is a PNG, JPEG, GIF or BMP image."), a PNG whose header cannot
    // be read ("The user picture is a PNG image whose header cannot be
    // read."), or a decode past a bound ("The user picture is larger than
    // 24000000 pixels.", "The user picture needs more than 10485760 bytes to
    // decode.", "The user picture's scans pass over more than 2000000 blocks.",
    // "The user picture's image data expands to more than <n> pixels.").
    // Reads the header only, in a few milliseconds at worst.
    static QString refusal(const QByteArray &imageData);
    static QString refusal(const ImageHeader &header);

    // Cheap to make: a picture whose thumbnail takes a few tens of
    // milliseconds at most (up to 1,048,576 pixels, few scans).
    static bool isSmall(const ImageHeader &header);

    // The picture decoded by the reader of its format, stretched to kSize by
    // kSize ignoring the aspect ratio, smoothly scaled, and encoded as JPEG
    // with the writer's default quality. Empty when the bytes are no PNG,
    // JPEG, GIF or BMP, when refusal names a reason, or when the reader
    // fails. Never fails otherwise on what a client sent.
    static QByteArray makeThumbnail(const QByteArray &imageData);
};

} // namespace engine_impl
