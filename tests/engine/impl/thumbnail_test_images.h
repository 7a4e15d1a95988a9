#pragma once

// Test pictures for thumbnails: encoded images of four vertical stripes, so
// that a stretched, cropped or padded thumbnail can be told apart; a noisy
// camera-sized photo; and pictures that are cheap to send but dear to decode.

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

// A photo-like JPEG: smooth gradients under per-pixel noise, so that it
// compresses like a real photo (several MB at 4000 by 3000), not like a flat
// image.
inline QByteArray noisyPhotoJpeg(int width, int height)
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
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(75);
    EXPECT_TRUE(writer.write(image));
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

// Recomputes the checksum of a PNG's header chunk after a test changed it.
inline void mendPngHeaderChecksum(QByteArray &png)
{
    quint32 crc = 0xffffffffu;
    for (int i = 12; i < 29; ++i) { // the chunk type and data of IHDR
        crc ^= quint8(png.at(i));
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    crc ^= 0xffffffffu;
    for (int i = 0; i < 4; ++i) {
        png[29 + i] = char(crc >> (24 - 8 * i));
    }
}

// The PNG with its header's interlace method set to Adam7; the pixel data
// stays as it was.
inline QByteArray markedInterlacedPng(QByteArray png)
{
    png[28] = 1;
    mendPngHeaderChecksum(png);
    return png;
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
