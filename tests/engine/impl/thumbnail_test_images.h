#pragma once

// Test pictures for thumbnails: encoded images of four vertical stripes, so
// that a stretched, cropped or padded thumbnail can be told apart.

#include <QtCore/QBuffer>
#include <QtCore/QList>
#include <QtGui/QColor>
#include <QtGui/QImage>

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
