#pragma once

// Test pictures for thumbnails: encoded images of four vertical stripes, so
// that a stretched, cropped or padded thumbnail can be told apart; a noisy
// camera-sized photo; and pictures that are cheap to send but dear to decode,
// made by hand chunk by chunk, marker by marker and code by code (PNG, JPEG,
// GIF, BMP, ICO), so that every header field a bound reads can be set.

#include <QtCore/QBuffer>
#include <QtCore/QList>
#include <QtCore/QRandomGenerator>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>

#include <gtest/gtest.h>

namespace engine_test {

inline QByteArray encodeImage(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

inline const QList<QColor> &stripeColors()
{
    static const QList<QColor> colors{Qt::red, Qt::green, Qt::blue, Qt::yellow};
    return colors;
}

// Four vertical stripes of equal width, in stripeColors() order.
inline QImage stripes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x) {
        const QRgb color = stripeColors().at(x * 4 / width).rgb();
        for (int y = 0; y < height; ++y) {
            image.setPixel(x, y, color);
        }
    }
    return image;
}

inline bool isNearColor(QRgb actual, const QColor &expected)
{
    // JPEG blurs edges and shifts colours a little; stripe centres stay close.
    return qAbs(qRed(actual) - expected.red()) < 48 && qAbs(qGreen(actual) - expected.green()) < 48
           && qAbs(qBlue(actual) - expected.blue()) < 48;
}

// A photo-like image: smooth gradients under per-pixel noise, so that it
// compresses like a real photo (several MB at 4000 by 3000), not like a flat
// image.
inline QImage noisyPhoto(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(20261214);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32 noise = random.generate();
            line[x] = qRgb((x * 255 / width + int(noise & 31)) & 255, (y * 255 / height + int((noise >> 8) & 31)) & 255,
                           128 + int((noise >> 16) & 63));
        }
    }
    return image;
}

inline QByteArray noisyPhotoJpeg(int width, int height)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(75);
    EXPECT_TRUE(writer.write(noisyPhoto(width, height)));
    return bytes;
}

// An all-zero RGBA PNG: about 4 KB per million pixels, 4 bytes a pixel decoded.
inline QByteArray zeroRgbaPng(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(0);
    return encodeImage(image, "PNG");
}

inline QByteArray progressiveJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// The checksum of a PNG chunk over its type and data.
inline quint32 pngCrc(const QByteArray &typeAndData)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : typeAndData) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return crc ^ 0xffffffffu;
}

inline QByteArray bigEndian32(quint32 value)
{
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

inline QByteArray bigEndian16(quint32 value)
{
    const char bytes[] = {char(value >> 8), char(value)};
    return QByteArray(bytes, 2);
}

inline QByteArray littleEndian16(quint32 value)
{
    const char bytes[] = {char(value), char(value >> 8)};
    return QByteArray(bytes, 2);
}

inline QByteArray littleEndian32(quint32 value)
{
    return littleEndian16(value) + littleEndian16(value >> 16);
}

// One PNG chunk: length, type, data and checksum.
inline QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    return bigEndian32(quint32(data.size())) + type + data + bigEndian32(pngCrc(type + data));
}

// A zlib stream of bytes, as PNG's compressed chunks hold it (qCompress puts
// the uncompressed length before one).
inline QByteArray zlibStream(const QByteArray &bytes)
{
    return qCompress(bytes, 9).mid(4);
}

// A PNG made chunk by chunk: IHDR, the chunks between, the rows (each with
// its filter byte) in one IDAT, IEND.
inline QByteArray handMadePng(quint32 width, quint32 height, int depth, int colorType, int interlace,
                              const QByteArray &rows, const QList<QByteArray> &chunksBefore = {})
{
    QByteArray header = bigEndian32(width) + bigEndian32(height);
    header += char(depth);
    header += char(colorType);
    header += char(0);
    header += char(0);
    header += char(interlace);
    QByteArray png = QByteArrayLiteral("\x89PNG\r\n\x1a\n") + pngChunk("IHDR", header);
    for (const QByteArray &chunk : chunksBefore) {
        png += chunk;
    }
    return png + pngChunk("IDAT", zlibStream(rows)) + pngChunk("IEND", QByteArray());
}

// A 16-bit RGB PNG of width by height in one colour, rows made by hand.
inline QByteArray sixteenBitPng(int width, int height, const QColor &color)
{
    QByteArray row(1, '\0'); // filter: none
    for (int x = 0; x < width; ++x) {
        for (const int channel : {color.red(), color.green(), color.blue()}) {
            row += char(channel);
            row += char(channel);
        }
    }
    return handMadePng(quint32(width), quint32(height), 16, 2, 0, row.repeated(height));
}

// A zTXt chunk whose text inflates to inflatedSize bytes.
inline QByteArray compressedTextChunk(int inflatedSize)
{
    return pngChunk("zTXt",
                    QByteArrayLiteral("Comment") + QByteArray(1, '\0') + QByteArray(1, '\0')
                        + zlibStream(QByteArray(inflatedSize, 'a')));
}

// Recomputes the checksum of a PNG's header chunk after a test changed it.
inline void mendPngHeaderChecksum(QByteArray &png)
{
    const quint32 crc = pngCrc(png.mid(12, 17)); // the chunk type and data of IHDR
    png.replace(29, 4, bigEndian32(crc));
}

// The PNG with its header's interlace method set to Adam7; the pixel data
// stays as it was.
inline QByteArray markedInterlacedPng(QByteArray png)
{
    png[28] = 1;
    mendPngHeaderChecksum(png);
    return png;
}

// A JPEG segment: marker and length-prefixed data.
inline QByteArray jpegSegment(quint8 marker, const QByteArray &data)
{
    const char head[] = {char(0xff), char(marker)};
    return QByteArray(head, 2) + bigEndian16(quint32(data.size() + 2)) + data;
}

// A JPEG made of markers alone: a frame header of the given kind (0xc0
// baseline, 0xc2 progressive) with componentCount components, sampled as
// samplings gives them (high nibble horizontal, low vertical; 0x11 when
// empty), then one scan per entry of scans, each listing that many
// components, with a little entropy-coded data. Tells the header reader
// all it reads; a decoder finds no tables.
inline QByteArray handMadeJpeg(quint8 frameMarker, int width, int height, int componentCount, const QList<int> &scans,
                               const QList<quint8> &samplings = {})
{
    QByteArray frame(1, char(8));
    frame += bigEndian16(quint32(height)) + bigEndian16(quint32(width));
    frame += char(componentCount);
    for (int c = 0; c < componentCount; ++c) {
        frame += char(c + 1);
        frame += char(samplings.isEmpty() ? 0x11 : samplings.at(c));
        frame += char(0);
    }
    QByteArray jpeg = QByteArrayLiteral("\xff\xd8") + jpegSegment(0xe0, QByteArrayLiteral("JFIF\0\1\1\0\0\1\0\1\0\0"))
        + jpegSegment(frameMarker, frame);
    for (const int count : scans) {
        QByteArray scan(1, char(count));
        for (int c = 0; c < count; ++c) {
            scan += char(c + 1);
            scan += char(0);
        }
        scan += QByteArray("\0\x3f\0", 3);
        // Entropy-coded bytes with a stuffed 0xff and a restart marker.
        jpeg += jpegSegment(0xda, scan) + QByteArray("\x12\xff\x00\x34\xff\xd0\x56", 7);
    }
    return jpeg + QByteArrayLiteral("\xff\xd9");
}

// LZW codes packed as GIF packs them, least significant bit first, each of
// the code size the decoder expects at that point.
class GifCodeWriter
{
public:
    explicit GifCodeWriter(int minimumCodeSize)
        : m_minimumCodeSize(minimumCodeSize)
        , m_codeSize(minimumCodeSize + 1)
        , m_nextCode((1 << minimumCodeSize) + 2)
    {
    }
    int clearCode() const { return 1 << m_minimumCodeSize; }
    int nextCode() const { return m_nextCode; }
    // code, then the table grows as the decoder grows it.
    void write(int code)
    {
        put(code);
        if (code == clearCode()) {
            m_codeSize = m_minimumCodeSize + 1;
            m_nextCode = clearCode() + 2;
            m_isFirst = true;
            return;
        }
        if (m_isFirst) {
            m_isFirst = false;
            return;
        }
        if (m_nextCode < 4096) {
            ++m_nextCode;
            if (m_nextCode >= (1 << m_codeSize) && m_codeSize < 12) {
                ++m_codeSize;
            }
        }
    }
    // The end code, then the data cut into sub-blocks with their terminator.
    QByteArray finish()
    {
        put(clearCode() + 1);
        if (m_bitCount > 0) {
            m_bytes += char(m_accumulator & 0xff);
        }
        QByteArray blocks(1, char(m_minimumCodeSize));
        for (qsizetype at = 0; at < m_bytes.size(); at += 255) {
            const QByteArray block = m_bytes.mid(at, 255);
            blocks += char(block.size());
            blocks += block;
        }
        return blocks + QByteArray(1, '\0');
    }

private:
    void put(int code)
    {
        m_accumulator |= quint32(code) << m_bitCount;
        m_bitCount += m_codeSize;
        while (m_bitCount >= 8) {
            m_bytes += char(m_accumulator & 0xff);
            m_accumulator >>= 8;
            m_bitCount -= 8;
        }
    }

    int m_minimumCodeSize;
    int m_codeSize;
    int m_nextCode;
    bool m_isFirst = true;
    quint32 m_accumulator = 0;
    int m_bitCount = 0;
    QByteArray m_bytes;
};

// A GIF of width by height whose frames (frameCount of them) each cover the
// screen in four vertical stripes of stripeColors(), their pixels written
// as literal codes (a clear code every 250 keeps the code size at 9).
inline QByteArray handMadeGif(int width, int height, int frameCount = 1)
{
    QByteArray gif = QByteArrayLiteral("GIF89a") + littleEndian16(quint32(width)) + littleEndian16(quint32(height));
    gif += char(0x87); // a global colour table of 256 entries
    gif += char(0);
    gif += char(0);
    for (int i = 0; i < 256; ++i) {
        const QColor color = i < 4 ? stripeColors().at(i) : QColor(Qt::black);
        gif += char(color.red());
        gif += char(color.green());
        gif += char(color.blue());
    }
    for (int frame = 0; frame < frameCount; ++frame) {
        gif += QByteArrayLiteral("\x21\xf9\x04\x00\x0a\x00\x00\x00"); // a delay of 0.1 s
        gif += char(0x2c);
        gif += littleEndian16(0) + littleEndian16(0) + littleEndian16(quint32(width)) + littleEndian16(quint32(height));
        gif += char(0);
        GifCodeWriter codes(8);
        codes.write(codes.clearCode());
        int written = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (++written % 250 == 0) {
                    codes.write(codes.clearCode());
                }
                codes.write(x * 4 / width);
            }
        }
        gif += codes.finish();
    }
    return gif + QByteArray(1, ';');
}

// A GIF of width by height whose one frame's LZW data expands to about
// pixels pixels, far past the frame: each code the next one of the table,
// one pixel longer than the last, then the longest again and again.
inline QByteArray expandingGif(int width, int height, qint64 pixels)
{
    QByteArray gif = QByteArrayLiteral("GIF89a") + littleEndian16(quint32(width)) + littleEndian16(quint32(height));
    gif += QByteArrayLiteral("\x80\x00\x00\x00\x00\x00\xff\xff\xff"); // two colours
    gif += char(0x2c);
    gif += littleEndian16(0) + littleEndian16(0) + littleEndian16(quint32(width)) + littleEndian16(quint32(height));
    gif += char(0);
    GifCodeWriter codes(2);
    codes.write(codes.clearCode());
    codes.write(0);
    qint64 written = 1;
    qint64 length = 1;
    while (written < pixels) {
        if (codes.nextCode() < 4096) {
            ++length;
            codes.write(codes.nextCode()); // the string just made, one longer
        } else {
            codes.write(4095);
        }
        written += length;
    }
    return gif + codes.finish() + QByteArray(1, ';');
}

// A Windows BMP header of width by height at bitsPerPixel, without pixels.
inline QByteArray bmpHeader(qint32 width, qint32 height, int bitsPerPixel)
{
    QByteArray info = littleEndian32(40) + littleEndian32(quint32(width)) + littleEndian32(quint32(height))
        + littleEndian16(1) + littleEndian16(quint32(bitsPerPixel)) + littleEndian32(0) + QByteArray(20, '\0');
    return QByteArrayLiteral("BM") + littleEndian32(quint32(14 + info.size())) + littleEndian32(0)
        + littleEndian32(quint32(14 + info.size())) + info;
}

// An ICO whose one entry announces 256 by 256 and holds the PNG.
inline QByteArray icoHolding(const QByteArray &png)
{
    QByteArray ico = QByteArrayLiteral("\0\0\1\0") + littleEndian16(1);
    ico += QByteArray("\0\0\0\0", 4) + littleEndian16(1) + littleEndian16(32) + littleEndian32(quint32(png.size()))
        + littleEndian32(22);
    return ico + png;
}

// A JPEG of exactly 64 by 64 showing all four stripes, each a quarter wide,
// from top to bottom: the whole picture stretched.
inline void expectStretchedStripesThumbnail(const QByteArray &thumbnail)
{
    ASSERT_TRUE(thumbnail.startsWith("\xff\xd8\xff")) << "not a JPEG";
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(thumbnail, "JPEG"));
    EXPECT_EQ(decoded.width(), 64);
    EXPECT_EQ(decoded.height(), 64);
    for (int stripe = 0; stripe < 4; ++stripe) {
        for (const int y : {2, 32, 61}) {
            const QRgb pixel = decoded.pixel(stripe * 16 + 8, y);
            EXPECT_TRUE(isNearColor(pixel, stripeColors().at(stripe)))
                << "stripe " << stripe << " y " << y << " pixel " << std::hex << pixel;
        }
    }
}

} // namespace engine_test
