#include "thumbnail_test_images.h"

#include "engine/impl/user_thumbnail_maker.h"

#include "log_capture.h"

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
                         testing::Values(SourceCase{"WidePng", 128, 64, "PNG"},
                                         SourceCase{"TallJpeg", 40, 300, "JPEG"},
                                         SourceCase{"TinyBmp", 8, 8, "BMP"},
                                         SourceCase{"ExactSizePng", 64, 64, "PNG"},
                                         SourceCase{"LargePng", 2000, 1000, "PNG"}),
                         [](const testing::TestParamInfo<SourceCase> &info) { return info.param.name; });

TEST(UserThumbnailMakerRefusalTest, BytesThatAreNoReadableImageGiveNothing)
{
    LogCapture log; // Qt's readers may warn about damaged data
    const QByteArray png = encodeImage(stripes(16, 16), "PNG");
    for (const QByteArray &bytes : {QByteArray(), QByteArray("hello"), png.left(30), QByteArray(4096, '\0')}) {
        EXPECT_TRUE(UserThumbnailMaker::makeThumbnail(bytes).isEmpty()) << bytes.toHex().left(40).constData();
    }
}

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
