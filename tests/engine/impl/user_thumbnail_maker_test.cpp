/*
 * Tests the user thumbnail maker. Each readable PNG, JPEG, GIF or BMP becomes a 64 by 64 JPEG of
 * the whole picture. refusal() instead gives a reason, judged from the header that
 * ImageHeader::read finds, before any pixel is decoded. Two parameterised suites draw their bytes
 * from the helpers in thumbnail_test_images.h. The refusal suite pairs each source with its
 * expected message, empty meaning accepted, and a refused picture must also give no thumbnail.
 * Other tests cover unreadable bytes, 16-bit colour, camera-sized photos, the dropping of text and
 * metadata before the reader by decodableBytes, and isSmall.
 */
#include "thumbnail_test_images.h"

#include "engine/impl/image_header.h"
#include "engine/impl/user_thumbnail_maker.h"

#include "log_capture.h"

#include <functional>

namespace engine_test {
namespace {

using engine_impl::ImageHeader;
using engine_impl::UserThumbnailMaker;

// name becomes the instantiated test's name, and bytes builds the input only when a test runs.
struct SourceCase
{
    const char *name;
    std::function<QByteArray()> bytes;
};

class UserThumbnailMakerTest : public testing::TestWithParam<SourceCase>
{
};

TEST_P(UserThumbnailMakerTest, StretchesTheWholePictureTo64By64Jpeg)
{
    // An empty refusal comes first, then the thumbnail must show the stripes stretched to 64 by
    // 64.
    const QByteArray bytes = GetParam().bytes();
    EXPECT_EQ(UserThumbnailMaker::refusal(bytes), QString());
    expectStretchedStripesThumbnail(UserThumbnailMaker::makeThumbnail(bytes));
}

// Four stripes, with a text chunk of 1 MiB after the header and one at the end.
QByteArray stripesPngWithTexts(int textCount)
{
    // In a PNG the 8-byte signature plus the 25-byte IHDR chunk end at offset 33, so each insert
    // lands right after the header, ahead of the ones inserted before it.
    QByteArray png = encodeImage(stripes(200, 100), "PNG");
    for (int i = 0; i < textCount; ++i) {
        png.insert(33, compressedTextChunk(1024 * 1024));
    }
    // The IEND chunk is 12 bytes with no data, so size() - 12 puts one more text chunk just before
    // it.
    png.insert(png.size() - 12, compressedTextChunk(1024 * 1024));
    return png;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, UserThumbnailMakerTest,
    testing::Values(SourceCase{"WidePng", [] { return encodeImage(stripes(128, 64), "PNG"); }},
                    SourceCase{"TallJpeg", [] { return encodeImage(stripes(40, 300), "JPEG"); }},
                    SourceCase{"TinyBmp", [] { return encodeImage(stripes(8, 8), "BMP"); }},
                    SourceCase{"ExactSizePng", [] { return encodeImage(stripes(64, 64), "PNG"); }},
                    SourceCase{"LargePng", [] { return encodeImage(stripes(2000, 1000), "PNG"); }},
                    SourceCase{"LargeJpeg", [] { return encodeImage(stripes(3000, 200), "JPEG"); }},
                    SourceCase{"LargeBmp", [] { return encodeImage(stripes(1200, 900), "BMP"); }},
                    SourceCase{"ProgressiveJpeg", [] { return progressiveJpeg(stripes(600, 300)); }},
                    SourceCase{
                        "PalettePng",
                        [] { return encodeImage(stripes(300, 100).convertToFormat(QImage::Format_Indexed8), "PNG"); }},
                    SourceCase{"Gif", [] { return handMadeGif(128, 64); }},
                    SourceCase{"GifOfManyFrames", [] { return handMadeGif(64, 32, 300); }},
                    SourceCase{"PngWithTextChunks", [] { return stripesPngWithTexts(16); }}),
    [](const testing::TestParamInfo<SourceCase> &info) { return info.param.name; });

TEST(UserThumbnailMakerRefusalTest, BytesThatAreNoReadableImageGiveNothing)
{
    LogCapture log; // Qt's readers may warn about damaged data
    const QByteArray png = encodeImage(stripes(16, 16), "PNG");
    // The list holds empty bytes, text, a PNG cut inside its header chunk, zeros and half a PNG.
    // It also holds a top-down BMP header, which the refusal suite below accepts, yet here it
    // gives no thumbnail.
    for (const QByteArray &bytes :
         {QByteArray(), QByteArray("hello"), png.left(30), QByteArray(4096, '\0'), png.left(png.size() / 2),
          bmpHeader(100, -100, 24), handMadeJpeg(0xc0, 64, 64, 3, {3})}) {
        // On failure the first 20 bytes are printed as 40 hex digits.
        EXPECT_TRUE(UserThumbnailMaker::makeThumbnail(bytes).isEmpty()) << bytes.toHex().left(40).constData();
    }
}

TEST(UserThumbnailMakerTest, SixteenBitPngIsThumbnailedInItsColour)
{
    const QByteArray png = sixteenBitPng(300, 200, QColor(200, 40, 90));
    // The thumbnail is decoded back as a JPEG, and its centre pixel must be near the source
    // colour, so the 16-bit channels are carried over.
    const QImage thumbnail = QImage::fromData(UserThumbnailMaker::makeThumbnail(png), "JPEG");
    ASSERT_EQ(thumbnail.size(), QSize(64, 64));
    EXPECT_TRUE(isNearColor(thumbnail.pixel(32, 32), QColor(200, 40, 90))) << std::hex << thumbnail.pixel(32, 32);
}

// A photo as a camera takes it, and the same as a PNG: both row-decoded.
TEST(UserThumbnailMakerTest, CameraSizedNoisyPhotoGetsAThumbnail)
{
    const QByteArray jpeg = noisyPhotoJpeg(4000, 3000);
    const QByteArray png = encodeImage(noisyPhoto(2000, 1500), "PNG");
    for (const QByteArray &photo : {jpeg, png}) {
        // Both the 4000 by 3000 JPEG and the 2000 by 1500 PNG must be row-decoded according to the
        // header, which is what lets pictures of this size through.
        const ImageHeader header = ImageHeader::read(photo);
        EXPECT_TRUE(header.isRowDecoded()) << header.toString().toStdString();
        EXPECT_EQ(UserThumbnailMaker::refusal(header), QString());
        const QByteArray thumbnail = UserThumbnailMaker::makeThumbnail(photo);
        // A JPEG begins with the bytes FF D8 FF.
        ASSERT_TRUE(thumbnail.startsWith("\xff\xd8\xff"));
        EXPECT_EQ(QImage::fromData(thumbnail, "JPEG").size(), QSize(64, 64));
    }
}

// A JPEG whose frame header announces width by height; the scan stays small.
QByteArray jpegAnnouncing(int width, int height)
{
    QByteArray jpeg = encodeImage(stripes(16, 16), "JPEG");
    // FF C0 marks a baseline frame header: after the marker come two length bytes and one
    // precision byte, so height starts at frame + 5, followed by width, four bytes in all.
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    EXPECT_GT(frame, 0);
    jpeg.replace(frame + 5, 4, bigEndian16(quint32(height)) + bigEndian16(quint32(width)));
    return jpeg;
}

// A PNG header of width by height pixels, RGB of 8 bits, with no rows.
QByteArray pngHeaderAnnouncing(quint32 width, quint32 height, int depth = 8, int colorType = 2)
{
    // The empty data gives a header with no image rows; colour type 2 with depth 8 is RGB.
    return handMadePng(width, height, depth, colorType, 0, QByteArray());
}

struct RefusalCase
{
    const char *name;
    std::function<QByteArray()> bytes;
    // Empty when the picture is accepted.
    QString refusal;
};

class UserThumbnailMakerRefusalTest : public testing::TestWithParam<RefusalCase>
{
};

// The header alone decides, before any pixel is decoded; a refused picture
// gives no thumbnail either.
TEST_P(UserThumbnailMakerRefusalTest, HeaderDecidesWhatIsRefused)
{
    // Only refusal is compared for accepted cases, since some of them, such as a bare PNG header,
    // hold no pixels to thumbnail.
    LogCapture log; // Qt's readers may warn about the patched headers
    const QByteArray bytes = GetParam().bytes();
    EXPECT_EQ(UserThumbnailMaker::refusal(bytes), GetParam().refusal)
        << ImageHeader::read(bytes).toString().toStdString();
    if (!GetParam().refusal.isEmpty()) {
        EXPECT_TRUE(UserThumbnailMaker::makeThumbnail(bytes).isEmpty());
    }
}

// 24000000 pixels bounds the picture's size, and 10485760 bytes, which is 10 MiB, bounds the
// decoding cost.
const QString kLarger = QStringLiteral("The user picture is larger than 24000000 pixels.");
const QString kDearer = QStringLiteral("The user picture needs more than 10485760 bytes to decode.");

const QString kUnreadablePng = QStringLiteral("The user picture is a PNG image whose header cannot be read.");

// Builds the message for a recognised but unsupported format, with the article given by the
// caller, e.g. "an ICO". The ICO case below is refused for its format before the huge PNG inside
// it is measured.
QString otherFormat(const char *withArticle)
{
    return QStringLiteral("The user picture is %1 image; a user picture is a PNG, JPEG, GIF or BMP image.")
        .arg(QLatin1String(withArticle));
}

// 5500 squared is 30250000 pixels, past the bound. 6000 by 4000 is exactly 24000000 and is
// accepted, so the bound is inclusive. 24000001 by 1 gives the unreadable-header message rather
// than the size message, because a width past 1000000 already fails the reader. Cost bounds are
// stricter than size: 400000 by 2 is only 800000 pixels yet refused, a 1500-square palette PNG is
// refused while a 1400-square grey one passes, and interlacing refuses 1200 squared but passes
// 1100 squared.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UserThumbnailMakerRefusalTest,
    testing::Values(
        RefusalCase{"ZeroRgbaPngBomb", [] { return zeroRgbaPng(5500, 5500); }, kLarger},
        RefusalCase{"PngAtTheRowBound", [] { return zeroRgbaPng(6000, 4000); }, QString()},
        RefusalCase{"PngHeaderOfAHugeSize", [] { return pngHeaderAnnouncing(100000, 100000); }, kLarger},
        RefusalCase{"PngOf24000001By1", [] { return pngHeaderAnnouncing(24000001, 1); }, kUnreadablePng},
        RefusalCase{"PngWiderThanItsReaderTakes", [] { return pngHeaderAnnouncing(1000001, 1); }, kUnreadablePng},
        RefusalCase{"PngTallerThanItsReaderTakes", [] { return pngHeaderAnnouncing(1, 1000001); }, kUnreadablePng},
        RefusalCase{"PngOfLongRows", [] { return pngHeaderAnnouncing(400000, 2); }, kDearer},
        RefusalCase{"TruncatedPngHeader", [] { return encodeImage(stripes(16, 16), "PNG").left(30); }, kUnreadablePng},
        RefusalCase{"PngHeaderOfABadChecksum",
                    [] {
                        QByteArray png = encodeImage(stripes(16, 16), "PNG");
                        // Byte 30 lies in IHDR's CRC, which spans bytes 29 to 32, so flipping one
                        // bit there breaks only the checksum.
                        png[30] = char(png[30] ^ 1);
                        return png;
                    },
                    kUnreadablePng},
        RefusalCase{"SixteenBitPngOfACameraSize", [] { return pngHeaderAnnouncing(6000, 4000, 16); }, kDearer},
        RefusalCase{"SmallSixteenBitPng", [] { return sixteenBitPng(300, 200, Qt::red); }, QString()},
        RefusalCase{"PalettePngPastTheBound", [] { return pngHeaderAnnouncing(1500, 1500, 8, 3); }, kDearer},
        RefusalCase{"GreyPngWithinTheBound", [] { return pngHeaderAnnouncing(1400, 1400, 8, 0); }, QString()},
        RefusalCase{"InterlacedPngPastTheBound", [] { return markedInterlacedPng(zeroRgbaPng(1200, 1200)); }, kDearer},
        RefusalCase{"InterlacedPngWithinTheBound", [] { return markedInterlacedPng(zeroRgbaPng(1100, 1100)); },
                    QString()},
        RefusalCase{"PngWithManyTextChunks", [] { return stripesPngWithTexts(16); }, QString()},
        RefusalCase{"BaselineJpegOfACameraSize", [] { return handMadeJpeg(0xc0, 6000, 4000, 3, {3}); }, QString()},
        RefusalCase{"JpegHeaderOfAHugeSize", [] { return jpegAnnouncing(60000, 60000); }, kLarger},
        RefusalCase{"JpegOfOneScanPerComponent",
                    [] {
                        // The same 6000 by 4000 size passes as one interleaved scan but is refused
                        // when each component has a scan of its own.
                        return handMadeJpeg(0xc0, 6000, 4000, 3, {1, 1, 1});
                    },
                    kDearer},
        RefusalCase{"JpegOfFourScansForFourComponents",
                    [] {
                        // Four components over three scans is refused at this size, just as one
                        // scan per component is.
                        return handMadeJpeg(0xc0, 6000, 4000, 4, {2, 1, 1});
                    },
                    kDearer},
        RefusalCase{"SmallJpegOfOneScanPerComponent",
                    [] {
                        // At 1000 by 1000, one scan per component stays within the cost bound.
                        return handMadeJpeg(0xc0, 1000, 1000, 3, {1, 1, 1});
                    },
                    QString()},
        RefusalCase{"SubsampledMultiScanJpegWithinTheBound",
                    [] {
                        // The first component is sampled 2 by 2 and the other two 1 by 1, which
                        // keeps a 1600-square multi-scan JPEG within the bound.
                        return handMadeJpeg(0xc0, 1600, 1600, 3, {1, 1, 1}, {0x22, 0x11, 0x11});
                    },
                    QString()},
        RefusalCase{"ProgressiveJpegPastTheBound", [] { return progressiveJpeg(stripes(2100, 2000)); }, kDearer},
        RefusalCase{"ProgressiveJpegOfManyScans", [] { return handMadeJpeg(0xc2, 1024, 1024, 1, QList<int>(200, 1)); },
                    QStringLiteral("The user picture's scans pass over more than 2000000 blocks.")},
        RefusalCase{"ProgressiveJpegOfScansBehindStrayBytes",
                    [] {
                        // 200 scans over 1024 by 1024 pixels, at 16384 blocks of 8 by 8 each, pass
                        // over 3276800 blocks. That is past 2000000, and it still counts when 199
                        // of the scans follow a zeroed table segment and stray bytes.
                        QByteArray jpeg = handMadeJpeg(0xc2, 1024, 1024, 1, {1});
                        jpeg.chop(2);
                        const QByteArray more = handMadeJpeg(0xc2, 1024, 1024, 1, QList<int>(199, 1));
                        return jpeg + jpegSegment(0xc4, QByteArray(17, '\0')) + "junk"
                            + more.mid(more.indexOf("\xff\xda"));
                    },
                    QStringLiteral("The user picture's scans pass over more than 2000000 blocks.")},
        RefusalCase{"JpegOfAnExtremeAspect", [] { return handMadeJpeg(0xc0, 65000, 40, 3, {3}); }, kDearer},
        RefusalCase{"JpegWithoutAFrameHeader", [] { return QByteArray("\xff\xd8\xff\xd9"); }, QString()},
        RefusalCase{"JpegCutShortBeforeItsFrameHeader",
                    [] { return QByteArray("\xFF\xD8\xFF\xE0picture-of-alex\x00\x01\xFF\xD9", 23); }, QString()},
        RefusalCase{"GifOfManyFrames", [] { return handMadeGif(64, 32, 300); }, QString()},
        RefusalCase{"GifPastTheBound", [] { return expandingGif(1000, 1000, 16); }, kDearer},
        RefusalCase{"GifWhoseDataExpandsFarPastItsSize", [] { return expandingGif(16, 16, 50000000); },
                    QStringLiteral("The user picture's image data expands to more than 66048 pixels.")},
        RefusalCase{"GifOfTheLargestCodeSize",
                    [] {
                        // Codes are written at the largest code size, and this GIF is accepted.
                        GifCodeWriter codes(12);
                        for (const int code : {4096, 8191, 8000, 4095, 8191}) {
                            codes.write(code);
                        }
                        return QByteArray("GIF89a\x02\0\x02\0\0\0\0\x2c\0\0\0\0\x02\0\x02\0\0", 23) + codes.finish()
                            + ";";
                    },
                    QString()},
        RefusalCase{"GifWithoutAnImage", [] { return QByteArray("GIF89a\x10\x00\x10\x00\x00\x00\x00;", 14); },
                    QString()},
        RefusalCase{"BmpPastTheBound", [] { return bmpHeader(2100, 2000, 24); }, kDearer},
        RefusalCase{"BmpOfAPalettePastTheBound", [] { return bmpHeader(1500, 1500, 8); }, kDearer},
        RefusalCase{"BmpOfANegativeHeight", [] { return bmpHeader(100, -100, 24); }, QString()},
        RefusalCase{"BmpOfAnUnknownHeader", [] { return QByteArray("BM\x10\x00\x00\x00\x00\x00\x00\x00\x7f\x00"); },
                    QString()},
        RefusalCase{"IcoHidingAHugePng", [] { return icoHolding(handMadePng(5500, 5500, 8, 6, 0, QByteArray())); },
                    otherFormat("an ICO")},
        RefusalCase{"Icns", [] { return QByteArray("icns\x00\x00\x01\x00", 8); }, otherFormat("an ICNS")},
        RefusalCase{"Tiff", [] { return QByteArray("II*\x00\x08\x00\x00\x00", 8); }, otherFormat("a TIFF")},
        RefusalCase{"WebP", [] { return QByteArray("RIFF\x20\x00\x00\x00WEBPVP8 ", 16); }, otherFormat("a WebP")},
        RefusalCase{"NoImage", [] { return QByteArray("hello"); }, QString()}),
    [](const testing::TestParamInfo<RefusalCase> &info) { return info.param.name; });

// The reader never sees a picture's texts: they are left out before it.
TEST(UserThumbnailMakerTest, TextChunksAreLeftOutBeforeTheReader)
{
    // Four text chunks go after the header and one at the end, and decodableBytes must equal the
    // result for the plain stripes PNG, so only the texts are removed.
    const QByteArray png = stripesPngWithTexts(4);
    const QByteArray decodable = ImageHeader::decodableBytes(png);
    EXPECT_EQ(decodable.count("zTXt"), 0);
    EXPECT_EQ(decodable, ImageHeader::decodableBytes(encodeImage(stripes(200, 100), "PNG")));

    // A text chunk announcing more than there is: the reader would allocate
    // its length whole, so it is left out with all after it.
    const QByteArray cutShort = png.left(33) + bigEndian32(800000000) + "zTXtComment";
    EXPECT_EQ(ImageHeader::decodableBytes(cutShort), png.left(33));

    QByteArray jpeg = encodeImage(stripes(100, 50), "JPEG");
    const QByteArray exif = jpegSegment(0xe1, QByteArray(60000, 'x'));
    const QByteArray comment = jpegSegment(0xfe, QByteArray(60000, 'c'));
    // Two 60000-byte APP1 segments and a 60000-byte comment go right after the start marker. The
    // kept bytes stay under 10000 yet keep the JFIF segment, and the picture still thumbnails.
    jpeg.insert(2, exif + comment + exif);
    const QByteArray kept = ImageHeader::decodableBytes(jpeg);
    EXPECT_LT(kept.size(), 10000);
    EXPECT_TRUE(kept.contains("JFIF"));
    expectStretchedStripesThumbnail(UserThumbnailMaker::makeThumbnail(jpeg));
}

// A small picture goes ahead of the large ones in the thumbnail queue.
TEST(UserThumbnailMakerTest, SmallPicturesAreToldApart)
{
    EXPECT_TRUE(UserThumbnailMaker::isSmall(ImageHeader::read(encodeImage(stripes(32, 32), "PNG"))));
    // Bytes with no readable header count as small.
    EXPECT_TRUE(UserThumbnailMaker::isSmall(ImageHeader::read(QByteArray("hello"))));
    EXPECT_FALSE(UserThumbnailMaker::isSmall(ImageHeader::read(handMadeJpeg(0xc0, 6000, 4000, 3, {3}))));
    // A 512 by 512 progressive JPEG of 100 scans is not small, so pixel size is not the only
    // measure.
    EXPECT_FALSE(UserThumbnailMaker::isSmall(ImageHeader::read(handMadeJpeg(0xc2, 512, 512, 1, QList<int>(100, 1)))));
}

} // namespace
} // namespace engine_test
