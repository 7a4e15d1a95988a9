#include "thumbnail_test_images.h"

#include "engine/impl/user_thumbnail_maker.h"

#include "log_capture.h"

#include <functional>

namespace engine_test {
namespace {

using engine_impl::UserThumbnailMaker;

struct SourceCase
{
    const char *name;
    int width;
    int height;
    const char *format;
};

class UserThumbnailMakerTest : public testing::TestWithParam<SourceCase>
{
};

TEST_P(UserThumbnailMakerTest, StretchesTheWholePictureTo64By64Jpeg)
{
    expectStretchedStripesThumbnail(UserThumbnailMaker::makeThumbnail(
        encodeImage(stripes(GetParam().width, GetParam().height), GetParam().format)));
}

INSTANTIATE_TEST_SUITE_P(Sources, UserThumbnailMakerTest,
                         testing::Values(SourceCase{"WidePng", 128, 64, "PNG"}, SourceCase{"TallJpeg", 40, 300, "JPEG"},
                                         SourceCase{"TinyBmp", 8, 8, "BMP"}, SourceCase{"ExactSizePng", 64, 64, "PNG"},
                                         SourceCase{"LargePng", 2000, 1000, "PNG"},
                                         SourceCase{"LargeJpeg", 3000, 200, "JPEG"},
                                         SourceCase{"LargeBmp", 1200, 900, "BMP"}),
                         [](const testing::TestParamInfo<SourceCase> &info) { return info.param.name; });

TEST(UserThumbnailMakerRefusalTest, BytesThatAreNoReadableImageGiveNothing)
{
    LogCapture log; // Qt's readers may warn about damaged data
    const QByteArray png = encodeImage(stripes(16, 16), "PNG");
    for (const QByteArray &bytes : {QByteArray(), QByteArray("hello"), png.left(30), QByteArray(4096, '\0')}) {
        EXPECT_TRUE(UserThumbnailMaker::makeThumbnail(bytes).isEmpty()) << bytes.toHex().left(40).constData();
    }
}

TEST(UserThumbnailMakerTest, ProgressiveJpegIsStretchedToo)
{
    expectStretchedStripesThumbnail(UserThumbnailMaker::makeThumbnail(progressiveJpeg(stripes(600, 300))));
}

TEST(UserThumbnailMakerTest, CameraSizedNoisyPhotoGetsAThumbnail)
{
    const QByteArray photo = noisyPhotoJpeg(4000, 3000);
    const UserThumbnailMaker::Header header = UserThumbnailMaker::readHeader(photo);
    EXPECT_EQ(header.size, QSize(4000, 3000));
    EXPECT_FALSE(header.isOversized());
    const QByteArray thumbnail = UserThumbnailMaker::makeThumbnail(photo);
    ASSERT_TRUE(thumbnail.startsWith("\xff\xd8\xff"));
    EXPECT_EQ(QImage::fromData(thumbnail, "JPEG").size(), QSize(64, 64));
}

// A JPEG whose frame header announces width by height; the scan stays small.
QByteArray jpegAnnouncing(int width, int height)
{
    QByteArray jpeg = encodeImage(stripes(16, 16), "JPEG");
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    EXPECT_GT(frame, 0);
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width);
    return jpeg;
}

// A PNG header of width by height pixels and nothing more.
QByteArray pngHeaderAnnouncing(quint32 width, quint32 height)
{
    QByteArray png = encodeImage(QImage(1, 1, QImage::Format_RGB32), "PNG");
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    mendPngHeaderChecksum(png);
    return png;
}

struct HeaderCase
{
    const char *name;
    std::function<QByteArray()> bytes;
    QSize size;
    qint64 maxPixels;
    bool isOversized;
};

class UserThumbnailMakerHeaderTest : public testing::TestWithParam<HeaderCase>
{
};

// The header decides before any pixel is decoded; an oversized picture gives
// no thumbnail, and one of the whole-decoded kinds has the tighter bound.
TEST_P(UserThumbnailMakerHeaderTest, HeaderGivesSizeAndBoundOfTheKind)
{
    LogCapture log; // Qt's readers may warn about the patched headers
    const QByteArray bytes = GetParam().bytes();
    const UserThumbnailMaker::Header header = UserThumbnailMaker::readHeader(bytes);
    EXPECT_EQ(header.size, GetParam().size);
    EXPECT_EQ(header.maxPixels, GetParam().maxPixels);
    EXPECT_EQ(header.isOversized(), GetParam().isOversized);
    if (GetParam().isOversized) {
        EXPECT_TRUE(UserThumbnailMaker::makeThumbnail(bytes).isEmpty());
        EXPECT_EQ(header.oversizedText(),
                  QStringLiteral("The user picture is larger than %1 pixels.").arg(GetParam().maxPixels));
    }
}

constexpr qint64 kRowBound = UserThumbnailMaker::kMaxRowDecodedPixels;
constexpr qint64 kWholeBound = UserThumbnailMaker::kMaxWholeDecodedPixels;

INSTANTIATE_TEST_SUITE_P(
    Kinds, UserThumbnailMakerHeaderTest,
    testing::Values(
        HeaderCase{"ZeroRgbaPngBomb", [] { return zeroRgbaPng(5500, 5500); }, QSize(5500, 5500), kRowBound, true},
        HeaderCase{"PngAtTheRowBound", [] { return zeroRgbaPng(6000, 4000); }, QSize(6000, 4000), kRowBound, false},
        HeaderCase{"PngHeaderOfAHugeSize", [] { return pngHeaderAnnouncing(100000, 100000); }, QSize(100000, 100000),
                   kRowBound, true},
        HeaderCase{"JpegHeaderOfAHugeSize", [] { return jpegAnnouncing(60000, 60000); }, QSize(60000, 60000), kRowBound,
                   true},
        HeaderCase{"InterlacedPngPastTheWholeBound", [] { return markedInterlacedPng(zeroRgbaPng(2100, 2000)); },
                   QSize(2100, 2000), kWholeBound, true},
        HeaderCase{"ProgressiveJpegPastTheWholeBound", [] { return progressiveJpeg(stripes(2100, 2000)); },
                   QSize(2100, 2000), kWholeBound, true},
        HeaderCase{"ProgressiveJpegAtTheWholeBound", [] { return progressiveJpeg(stripes(2048, 2048)); },
                   QSize(2048, 2048), kWholeBound, false},
        HeaderCase{"BmpPastTheWholeBound", [] { return encodeImage(stripes(2100, 2000), "BMP"); }, QSize(2100, 2000),
                   kWholeBound, true},
        HeaderCase{"NoImage", [] { return QByteArray("hello"); }, QSize(), kWholeBound, false}),
    [](const testing::TestParamInfo<HeaderCase> &info) { return info.param.name; });

TEST(UserThumbnailMakerRefusalTest, ImageAnnouncingAHugeSizeGivesNothing)
{
    // A PNG header of 100000 by 100000 pixels (40 GB decoded) and nothing more.
    QImage small(1, 1, QImage::Format_RGB32);
    QByteArray png = encodeImage(small, "PNG");
    png.replace(16, 8, QByteArray::fromHex("000186a0000186a0"));
    LogCapture log;
    EXPECT_TRUE(UserThumbnailMaker::makeThumbnail(png).isEmpty());
}

} // namespace
} // namespace engine_test
