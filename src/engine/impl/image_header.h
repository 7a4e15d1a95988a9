#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtCore/QString>

namespace engine_impl {

// What the bytes of an uploaded picture announce about decoding them, read
// from the raw bytes without any image reader: the format, the size, and
// what a decode by Qt's reader of that format holds and does. Reads PNG,
// JPEG, GIF and BMP; names the other formats Qt's readers take by their
// signature. Walks the whole picture in one pass that never inflates or
// decodes anything, so that it is cheap on any thread (a few milliseconds
// for 4 MiB at worst). Reentrant.
class ImageHeader
{
public:
    enum class Format {
        // No image format this reader knows: the bytes are no picture.
        None,
        Png,
        Jpeg,
        Gif,
        Bmp,
        // An image format other than the four above, named by formatName.
        Other
    };

    // A PNG or its rows may be at most this wide or tall: the PNG reader
    // refuses larger ones.
    static constexpr quint32 kMaxPngSide = 1000000;

    // Reads the header of bytes; the null header (format None) when they
    // start like no image.
    static ImageHeader read(const QByteArray &bytes);

    // The bytes an image reader needs to decode the picture: for PNG every
    // chunk but the ancillary ones other than transparency (texts,
    // compressed profiles, unknown chunks), for JPEG every segment but the
    // application and comment ones other than JFIF and Adobe's; other
    // formats as they are. Empty when bytes are no PNG, JPEG, GIF or BMP.
    static QByteArray decodableBytes(const QByteArray &bytes);

    bool isNull() const { return m_format == Format::None; }
    Format format() const { return m_format; }
    // "PNG", "JPEG", "GIF", "BMP", or the other format's name ("ICO",
    // "TIFF", ...); empty for the null header.
    QString formatName() const { return m_formatName; }
    // A PNG, JPEG, GIF or BMP whose header tells a size its reader can decode.
    bool isReadable() const { return m_isReadable; }
    // As announced; invalid unless readable.
    QSize size() const { return m_size; }

    // The reader turns rows into the thumbnail as they arrive (a JPEG whose
    // first scan holds every component; an 8-bit RGB, RGBA or grey with alpha
    // PNG without interlace): its time grows with the pixels, its memory only
    // with the width. Any other picture is decoded whole.
    bool isRowDecoded() const { return m_isRowDecoded; }
    // The most bytes the decode holds at once, when it is scaled to at most
    // outputSide by outputSide: the decoded image and the copy that scaling
    // makes, a PNG's or JPEG's row buffers, a multi-scan JPEG's coefficients.
    qint64 decodeBytes(int outputSide) const;
    // A JPEG's scans, and the 8 by 8 blocks they go through together (each
    // scan passes over every block of its components).
    int scanCount() const { return m_scanCount; }
    qint64 blockPasses() const { return m_blockPasses; }
    // A GIF's first frame: pixels its compressed data expands to, counted up
    // to just past expandedPixelLimit (the reader goes through every one of
    // them, also those outside the image).
    qint64 expandedPixels() const { return m_expandedPixels; }
    qint64 expandedPixelLimit() const;

    QString toString() const;

private:
    Format m_format = Format::None;
    QString m_formatName;
    bool m_isReadable = false;
    QSize m_size;
    bool m_isRowDecoded = false;
    // PNG: colour type and bit depth.
    int m_pngColorType = 0;
    int m_pngBitDepth = 0;
    // JPEG: components, their sampling factors, and scans.
    int m_componentCount = 0;
    int m_horizontalSampling[4] = {};
    int m_verticalSampling[4] = {};
    int m_scanCount = 0;
    qint64 m_coefficientBlocks = 0;
    qint64 m_blockPasses = 0;
    // BMP: bits per pixel.
    int m_bitsPerPixel = 0;
    qint64 m_expandedPixels = 0;

    static ImageHeader readPng(const QByteArray &bytes);
    static ImageHeader readJpeg(const QByteArray &bytes);
    static ImageHeader readGif(const QByteArray &bytes);
    static ImageHeader readBmp(const QByteArray &bytes);
    qint64 jpegDecodeBytes(int outputSide) const;
};

} // namespace engine_impl
