#include "engine/impl/image_header.h"

#include <QtCore/QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine_impl {

namespace {

quint8 byteAt(const QByteArray &bytes, qsizetype at)
{
    return quint8(bytes.at(at));
}

quint32 bigEndian16(const QByteArray &bytes, qsizetype at)
{
    return (quint32(byteAt(bytes, at)) << 8) | byteAt(bytes, at + 1);
}

quint32 bigEndian32(const QByteArray &bytes, qsizetype at)
{
    return (bigEndian16(bytes, at) << 16) | bigEndian16(bytes, at + 2);
}

quint32 littleEndian16(const QByteArray &bytes, qsizetype at)
{
    return byteAt(bytes, at) | (quint32(byteAt(bytes, at + 1)) << 8);
}

quint32 littleEndian32(const QByteArray &bytes, qsizetype at)
{
    return littleEndian16(bytes, at) | (littleEndian16(bytes, at + 2) << 16);
}

bool hasAt(const QByteArray &bytes, qsizetype at, const char *text, qsizetype length)
{
    return bytes.size() >= at + length && std::equal(text, text + length, bytes.constData() + at);
}

// The products of header fields saturate: a hostile header cannot overflow
// a bound's comparison.
qint64 saturatedProduct(qint64 a, qint64 b)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max() / 4;
    return (a != 0 && b > kMax / a) ? kMax : a * b;
}

// The checksum of a PNG chunk, over its type and data.
quint32 pngCrc(const QByteArray &bytes, qsizetype from, qsizetype length)
{
    quint32 crc = 0xffffffffu;
    for (qsizetype i = from; i < from + length; ++i) {
        crc ^= byteAt(bytes, i);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return crc ^ 0xffffffffu;
}

const QByteArray &pngSignature()
{
    static const QByteArray signature = QByteArrayLiteral("\x89PNG\r\n\x1a\n");
    return signature;
}

bool isJpeg(const QByteArray &bytes)
{
    return bytes.size() >= 3 && byteAt(bytes, 0) == 0xff && byteAt(bytes, 1) == 0xd8 && byteAt(bytes, 2) == 0xff;
}

bool isGif(const QByteArray &bytes)
{
    return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

// Frame headers: every SOFn but DHT (c4), JPG (c8) and DAC (cc).
bool isJpegFrameMarker(quint8 marker)
{
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Markers that stand alone, without a length.
bool isJpegBareMarker(quint8 marker)
{
    return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8);
}

// Application and comment segments the JPEG reader keeps and parses (Exif,
// ICC profiles, comments as texts), but the pixels do not need. JFIF (e0)
// and Adobe's (ee), which tell the colour transform, stay.
bool isJpegMetadataMarker(quint8 marker)
{
    return (marker >= 0xe1 && marker <= 0xef && marker != 0xee) || marker == 0xfe;
}

// The position just past the entropy-coded data that starts at from: at
// the next marker that is neither a stuffed zero nor a restart.
qsizetype skipJpegEntropyData(const QByteArray &bytes, qsizetype from)
{
    // A plain walk: as fast on data full of stuffed bytes as on a photo's.
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype at = from; at + 1 < size; ++at) {
        if (data[at] != 0xff) {
            continue;
        }
        const uchar next = data[at + 1];
        if (next == 0x00 || (next >= 0xd0 && next <= 0xd7)) {
            ++at;                  // a stuffed zero or a restart
        } else if (next != 0xff) { // else a fill byte before a marker
            return at;
        }
    }
    return size;
}

// Image formats Qt's readers take beside PNG, JPEG, GIF and BMP, known by
// their signature.
QString otherFormatName(const QByteArray &bytes)
{
    if (bytes.size() >= 6 && byteAt(bytes, 0) == 0 && byteAt(bytes, 1) == 0 && byteAt(bytes, 3) == 0
        && littleEndian16(bytes, 4) > 0) {
        if (byteAt(bytes, 2) == 1) {
            return QStringLiteral("ICO");
        }
        if (byteAt(bytes, 2) == 2) {
            return QStringLiteral("CUR");
        }
    }
    if (bytes.startsWith("icns")) {
        return QStringLiteral("ICNS");
    }
    if (bytes.startsWith(QByteArrayLiteral("II*\0")) || bytes.startsWith(QByteArrayLiteral("MM\0*"))) {
        return QStringLiteral("TIFF");
    }
    if (bytes.startsWith("RIFF") && hasAt(bytes, 8, "WEBP", 4)) {
        return QStringLiteral("WebP");
    }
    if (bytes.startsWith("\x8aMNG\r\n\x1a\n") || bytes.startsWith("\x8bJNG\r\n\x1a\n")) {
        return QStringLiteral("MNG");
    }
    if (bytes.size() >= 3 && bytes.at(0) == 'P' && bytes.at(1) >= '1' && bytes.at(1) <= '6'
        && QByteArrayView(" \t\r\n").contains(bytes.at(2))) {
        static const char *const names[] = {"PBM", "PGM", "PPM"};
        return QString::fromLatin1(names[(bytes.at(1) - '1') % 3]);
    }
    if (bytes.startsWith("/* XPM */")) {
        return QStringLiteral("XPM");
    }
    if (bytes.startsWith("#define ")) {
        return QStringLiteral("XBM");
    }
    return QString();
}

// Counts the pixels a GIF frame's LZW data expands to, as the GIF reader
// walks them, from the minimum code size at from; stops once past limit.
qint64 countGifExpansion(const QByteArray &bytes, qsizetype from, qint64 limit)
{
    constexpr int kMaxCodeBits = 12;
    constexpr int kTableSize = 1 << kMaxCodeBits;
    if (from >= bytes.size()) {
        return 0;
    }
    const int minimumCodeSize = byteAt(bytes, from);
    if (minimumCodeSize > kMaxCodeBits) {
        return 0; // the reader stops at once
    }
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    int codeSize = minimumCodeSize + 1;
    int maxCodeSize = 2 * clearCode;
    int maxCode = clearCode + 2;
    // The length of each code's string; codes below clearCode are one pixel.
    std::array<qint64, kTableSize> lengths;
    lengths.fill(1);
    // With a minimum code size of 12 the codes reach past the table.
    const auto lengthOf = [&](int code) -> qint64 {
        return code < clearCode || code >= kTableSize ? 1 : lengths[size_t(code)];
    };
    bool needFirst = true;
    int oldCode = 0;
    quint32 accumulator = 0;
    int bitCount = 0;
    qint64 pixels = 0;
    qsizetype at = from + 1;
    while (at < bytes.size()) {
        const int blockSize = byteAt(bytes, at++);
        if (blockSize == 0) {
            break;
        }
        const qsizetype blockEnd = qMin(at + blockSize, bytes.size());
        for (; at < blockEnd; ++at) {
            accumulator |= quint32(byteAt(bytes, at)) << bitCount;
            bitCount += 8;
            while (bitCount >= codeSize) {
                const int code = int(accumulator & ((1u << codeSize) - 1));
                accumulator >>= codeSize;
                bitCount -= codeSize;
                ++pixels; // every code costs a step, even one that writes nothing
                if (code == clearCode) {
                    codeSize = minimumCodeSize + 1;
                    maxCodeSize = 2 * clearCode;
                    maxCode = clearCode + 2;
                    needFirst = true;
                } else if (code == endCode) {
                    return pixels;
                } else if (needFirst) {
                    oldCode = code;
                    needFirst = false;
                } else {
                    const qint64 oldLength = lengthOf(oldCode);
                    pixels += code >= maxCode ? oldLength + 1 : lengthOf(code);
                    if (maxCode < kTableSize) {
                        lengths[size_t(maxCode)] = qMin<qint64>(oldLength + 1, kTableSize);
                        ++maxCode;
                        if (maxCode >= maxCodeSize && maxCodeSize < kTableSize) {
                            maxCodeSize *= 2;
                            ++codeSize;
                        }
                    }
                    oldCode = code;
                }
                if (pixels > limit) {
                    return pixels;
                }
            }
        }
    }
    return pixels;
}

} // namespace

ImageHeader ImageHeader::read(const QByteArray &bytes)
{
    if (bytes.startsWith(pngSignature())) {
        return readPng(bytes);
    }
    if (isJpeg(bytes)) {
        return readJpeg(bytes);
    }
    if (isGif(bytes)) {
        return readGif(bytes);
    }
    if (bytes.startsWith("BM")) {
        return readBmp(bytes);
    }
    ImageHeader header;
    header.m_formatName = otherFormatName(bytes);
    if (!header.m_formatName.isEmpty()) {
        header.m_format = Format::Other;
    }
    return header;
}

ImageHeader ImageHeader::readPng(const QByteArray &bytes)
{
    ImageHeader header;
    header.m_format = Format::Png;
    header.m_formatName = QStringLiteral("PNG");
    // The first chunk is IHDR: length 13 at 8, type at 12, data at 16, checksum at 29.
    if (bytes.size() < 33 || bigEndian32(bytes, 8) != 13 || !hasAt(bytes, 12, "IHDR", 4)
        || pngCrc(bytes, 12, 17) != bigEndian32(bytes, 29)) {
        return header;
    }
    const quint32 width = bigEndian32(bytes, 16);
    const quint32 height = bigEndian32(bytes, 20);
    const int depth = byteAt(bytes, 24);
    const int colorType = byteAt(bytes, 25);
    const bool isInterlaced = byteAt(bytes, 28) == 1;
    bool isDepthValid = false;
    switch (colorType) {
    case 0:
        isDepthValid = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        break;
    case 3:
        isDepthValid = depth == 1 || depth == 2 || depth == 4 || depth == 8;
        break;
    case 2:
    case 4:
    case 6:
        isDepthValid = depth == 8 || depth == 16;
        break;
    default:
        break;
    }
    if (width == 0 || height == 0 || width > kMaxPngSide || height > kMaxPngSide || !isDepthValid
        || byteAt(bytes, 26) != 0 || byteAt(bytes, 27) != 0 || byteAt(bytes, 28) > 1) {
        return header;
    }
    header.m_isReadable = true;
    header.m_size = QSize(int(width), int(height));
    header.m_pngColorType = colorType;
    header.m_pngBitDepth = depth;
    // Qt's PNG reader scales rows as they come only for these.
    header.m_isRowDecoded = !isInterlaced && depth == 8 && (colorType == 2 || colorType == 4 || colorType == 6);
    return header;
}

ImageHeader ImageHeader::readJpeg(const QByteArray &bytes)
{
    ImageHeader header;
    header.m_format = Format::Jpeg;
    header.m_formatName = QStringLiteral("JPEG");
    int frameMarker = 0;
    int componentIds[4] = {};
    qint64 componentBlocks[4] = {};
    int firstScanComponents = 0;
    qint64 blockPasses = 0;
    qsizetype at = 2;
    while (at < bytes.size()) {
        if (byteAt(bytes, at) != 0xff) {
            // The reader skips stray bytes up to the next marker, with a warning.
            at = skipJpegEntropyData(bytes, at);
            continue;
        }
        while (at < bytes.size() && byteAt(bytes, at) == 0xff) {
            ++at;
        }
        if (at >= bytes.size()) {
            break;
        }
        const quint8 marker = byteAt(bytes, at++);
        if (marker == 0xd9) {
            break;
        }
        if (isJpegBareMarker(marker)) {
            continue;
        }
        if (at + 2 > bytes.size()) {
            break;
        }
        const qsizetype length = bigEndian16(bytes, at);
        const qsizetype data = at + 2;
        const qsizetype end = at + length;
        if (length < 2 || end > bytes.size()) {
            break;
        }
        if (isJpegFrameMarker(marker)) {
            if (frameMarker != 0 || length < 8) {
                break; // a second frame header is an error to the reader
            }
            const int count = byteAt(bytes, data + 5);
            if (count < 1 || count > 4 || length < 8 + 3 * count) {
                break;
            }
            const int height = int(bigEndian16(bytes, data + 1));
            const int width = int(bigEndian16(bytes, data + 3));
            int maxHorizontal = 1;
            int maxVertical = 1;
            bool isSamplingValid = true;
            for (int i = 0; i < count; ++i) {
                const quint8 factors = byteAt(bytes, data + 6 + 3 * i + 1);
                componentIds[i] = byteAt(bytes, data + 6 + 3 * i);
                header.m_horizontalSampling[i] = factors >> 4;
                header.m_verticalSampling[i] = factors & 0x0f;
                isSamplingValid = isSamplingValid && header.m_horizontalSampling[i] >= 1
                    && header.m_horizontalSampling[i] <= 4 && header.m_verticalSampling[i] >= 1
                    && header.m_verticalSampling[i] <= 4;
                maxHorizontal = qMax(maxHorizontal, header.m_horizontalSampling[i]);
                maxVertical = qMax(maxVertical, header.m_verticalSampling[i]);
            }
            if (width < 1 || height < 1 || !isSamplingValid) {
                break;
            }
            frameMarker = marker;
            header.m_componentCount = count;
            header.m_size = QSize(width, height);
            // The coefficient blocks of each component, padded to whole MCUs
            // as the reader allocates them for a multi-scan picture.
            for (int i = 0; i < count; ++i) {
                const qint64 h = header.m_horizontalSampling[i];
                const qint64 v = header.m_verticalSampling[i];
                qint64 blocksWide = (qint64(width) * h + 8 * maxHorizontal - 1) / (8 * maxHorizontal);
                qint64 blocksTall = (qint64(height) * v + 8 * maxVertical - 1) / (8 * maxVertical);
                blocksWide = (blocksWide + h - 1) / h * h;
                blocksTall = (blocksTall + v - 1) / v * v;
                componentBlocks[i] = blocksWide * blocksTall;
            }
        } else if (marker == 0xda) {
            if (frameMarker == 0 || length < 3) {
                break; // a scan before the frame header is an error to the reader
            }
            const int count = byteAt(bytes, data);
            if (header.m_scanCount == 0) {
                firstScanComponents = count;
            }
            ++header.m_scanCount;
            for (int i = 0; i < count && data + 1 + 2 * i < end; ++i) {
                const int id = byteAt(bytes, data + 1 + 2 * i);
                for (int c = 0; c < header.m_componentCount; ++c) {
                    if (componentIds[c] == id) {
                        blockPasses += componentBlocks[c];
                        break;
                    }
                }
            }
            at = skipJpegEntropyData(bytes, end);
            continue;
        }
        at = end;
    }
    if (frameMarker == 0) {
        return header;
    }
    header.m_isReadable = true;
    // The reader keeps every coefficient unless the picture is sequential
    // and its first scan holds all components (then it reads that scan alone).
    const bool isSequential = frameMarker == 0xc0 || frameMarker == 0xc1 || frameMarker == 0xc9;
    header.m_isRowDecoded = isSequential && header.m_scanCount > 0 && firstScanComponents == header.m_componentCount;
    for (int i = 0; i < header.m_componentCount; ++i) {
        header.m_coefficientBlocks += componentBlocks[i];
    }
    header.m_blockPasses = blockPasses;
    return header;
}

ImageHeader ImageHeader::readGif(const QByteArray &bytes)
{
    ImageHeader header;
    header.m_format = Format::Gif;
    header.m_formatName = QStringLiteral("GIF");
    if (bytes.size() < 13) {
        return header;
    }
    int screenWidth = int(littleEndian16(bytes, 6));
    int screenHeight = int(littleEndian16(bytes, 8));
    const quint8 screenFlags = byteAt(bytes, 10);
    qsizetype at = 13;
    if (screenFlags & 0x80) {
        at += 3 * (2 << (screenFlags & 7));
    }
    // Up to the first image: extensions are runs of sub-blocks.
    while (at < bytes.size()) {
        const quint8 introducer = byteAt(bytes, at++);
        if (introducer == 0x21) {
            ++at; // the label
            while (at < bytes.size()) {
                const int blockSize = byteAt(bytes, at++);
                if (blockSize == 0) {
                    break;
                }
                at += blockSize;
            }
            continue;
        }
        if (introducer != 0x2c || at + 9 > bytes.size()) {
            return header; // the trailer, or bytes the reader stops at, before any image
        }
        const int left = int(littleEndian16(bytes, at));
        const int top = int(littleEndian16(bytes, at + 2));
        const int frameWidth = int(littleEndian16(bytes, at + 4));
        const int frameHeight = int(littleEndian16(bytes, at + 6));
        const quint8 frameFlags = byteAt(bytes, at + 8);
        at += 9;
        if (frameFlags & 0x80) {
            at += 3 * (2 << (frameFlags & 7));
        }
        // The canvas the GIF reader allocates: the screen unless it is
        // missing or far larger than the frame, then the frame's extent.
        if (screenWidth / 10 > qMax(frameWidth, 16384)) {
            screenWidth = 0;
        }
        if (screenHeight / 10 > qMax(frameHeight, 16384)) {
            screenHeight = 0;
        }
        if (screenWidth <= 0) {
            screenWidth = left + frameWidth;
        }
        if (screenHeight <= 0) {
            screenHeight = top + frameHeight;
        }
        if (screenWidth <= 0 || screenHeight <= 0) {
            return header;
        }
        header.m_isReadable = true;
        header.m_size = QSize(screenWidth, screenHeight);
        header.m_expandedPixels = countGifExpansion(bytes, at, header.expandedPixelLimit());
        return header;
    }
    return header;
}

ImageHeader ImageHeader::readBmp(const QByteArray &bytes)
{
    ImageHeader header;
    header.m_format = Format::Bmp;
    header.m_formatName = QStringLiteral("BMP");
    if (bytes.size() < 18) {
        return header;
    }
    const quint32 infoSize = littleEndian32(bytes, 14);
    qint64 width = 0;
    qint64 height = 0;
    int bitsPerPixel = 0;
    quint32 compression = 0;
    if (infoSize == 12 && bytes.size() >= 26) {
        width = littleEndian16(bytes, 18);
        height = littleEndian16(bytes, 20);
        bitsPerPixel = int(littleEndian16(bytes, 24));
    } else if ((infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 64 || infoSize == 108
                || infoSize == 124)
               && bytes.size() >= 34) {
        width = qint32(littleEndian32(bytes, 18));
        height = qint32(littleEndian32(bytes, 22));
        bitsPerPixel = int(littleEndian16(bytes, 28));
        compression = littleEndian32(bytes, 30);
    } else {
        return header;
    }
    height = qAbs(height); // a negative height stores the rows from the top
    const bool isDepthValid = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16
        || bitsPerPixel == 24 || bitsPerPixel == 32;
    if (width < 1 || height < 1 || width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max()
        || !isDepthValid || compression > 3) {
        return header;
    }
    header.m_isReadable = true;
    header.m_size = QSize(int(width), int(height));
    header.m_bitsPerPixel = bitsPerPixel;
    return header;
}

qint64 ImageHeader::expandedPixelLimit() const
{
    // A frame that fills the canvas expands to its pixels and a code per
    // pixel at most; the slack takes encoders that pad the last row.
    return saturatedProduct(2, saturatedProduct(m_size.width(), m_size.height())) + 65536;
}

qint64 ImageHeader::decodeBytes(int outputSide) const
{
    if (!m_isReadable) {
        return 0;
    }
    const qint64 pixels = saturatedProduct(m_size.width(), m_size.height());
    switch (m_format) {
    case Format::Png:
        if (m_isRowDecoded) {
            // libpng's row and Qt's accumulating, input and output rows, of
            // four channels each, and the scaled image.
            return saturatedProduct(m_size.width(), 32) + qint64(outputSide) * outputSide * 8;
        }
        // The decoded image (16-bit: 8 bytes a pixel, 8-bit RGB: 4, one
        // channel or palette: 1) and the 32-bit copy that scaling makes.
        if (m_pngBitDepth == 16) {
            return saturatedProduct(pixels, 16);
        }
        return saturatedProduct(pixels, m_pngColorType == 2 || m_pngColorType == 4 || m_pngColorType == 6 ? 8 : 5);
    case Format::Jpeg:
        return jpegDecodeBytes(outputSide);
    case Format::Gif:
        // The canvas, the copy kept for frames that restore it, and the
        // copy that scaling makes, 4 bytes a pixel each.
        return saturatedProduct(pixels, 12);
    case Format::Bmp:
        if (m_bitsPerPixel <= 8) {
            return saturatedProduct(pixels, 5); // palette indexes, scaled through 32 bits
        }
        return saturatedProduct(pixels, m_bitsPerPixel == 24 ? 4 : 8);
    case Format::None:
    case Format::Other:
        break;
    }
    return 0;
}

qint64 ImageHeader::jpegDecodeBytes(int outputSide) const
{
    const qint64 width = m_size.width();
    const qint64 height = m_size.height();
    // The JPEG reader scales by n/8 while it decodes, n the least that keeps
    // both sides at least the asked size (see QImageReader::setScaledSize).
    int eighths = 8;
    if (width > outputSide || height > outputSide) {
        const double factor =
            qMin(double(width) / qMin<qint64>(width, outputSide), double(height) / qMin<qint64>(height, outputSide));
        eighths = qBound(1, int(std::ceil(8 / factor)), 8);
    }
    const qint64 outputWidth = (width * eighths + 7) / 8;
    const qint64 outputHeight = (height * eighths + 7) / 8;
    // The decoded image (grey through a 32-bit copy to scale it) and the
    // reader's rows of each component with their context.
    qint64 bytes = saturatedProduct(outputWidth * outputHeight, m_componentCount == 1 ? 5 : 4)
        + outputWidth * 48 * m_componentCount;
    if (!m_isRowDecoded) {
        bytes += m_coefficientBlocks * 64 * 2; // 64 coefficients of 2 bytes a block
    }
    return bytes;
}

QByteArray ImageHeader::decodableBytes(const QByteArray &bytes)
{
    if (bytes.startsWith(pngSignature())) {
        QByteArray kept = pngSignature();
        qsizetype at = pngSignature().size();
        while (at + 8 <= bytes.size()) {
            const qint64 length = bigEndian32(bytes, at);
            const qint64 end = at + 12 + length;
            // Bit 5 of a chunk type's first letter marks the ancillary ones.
            const bool isCritical = (byteAt(bytes, at + 4) & 0x20) == 0;
            if (length > 0x7fffffff || end > bytes.size()) {
                // Cut short: the reader tells the damage of a critical chunk
                // as it reads it, but would allocate an ancillary chunk's
                // announced length whole first.
                if (isCritical) {
                    kept += bytes.mid(at);
                }
                return kept;
            }
            if (isCritical || hasAt(bytes, at + 4, "tRNS", 4)) {
                kept += QByteArrayView(bytes.constData() + at, end - at);
            }
            if (hasAt(bytes, at + 4, "IEND", 4)) {
                return kept;
            }
            at = end;
        }
        kept += bytes.mid(at);
        return kept;
    }
    if (isJpeg(bytes)) {
        QByteArray kept = bytes.left(2);
        qsizetype at = 2;
        while (at + 4 <= bytes.size() && byteAt(bytes, at) == 0xff) {
            const quint8 marker = byteAt(bytes, at + 1);
            if (marker == 0xff || marker == 0xda || isJpegBareMarker(marker)) {
                break; // fill bytes, the first scan, or a marker without a length: the rest as it is
            }
            const qsizetype end = at + 2 + bigEndian16(bytes, at + 2);
            if (end > bytes.size()) {
                break;
            }
            if (!isJpegMetadataMarker(marker)) {
                kept += QByteArrayView(bytes.constData() + at, end - at);
            }
            at = end;
        }
        kept += bytes.mid(at);
        return kept;
    }
    if (isGif(bytes) || bytes.startsWith("BM")) {
        return bytes;
    }
    return QByteArray();
}

QString ImageHeader::toString() const
{
    if (isNull()) {
        return QStringLiteral("ImageHeader(null)");
    }
    return QStringLiteral("ImageHeader(%1%2 %3x%4%5)")
        .arg(m_formatName, m_isReadable ? QString() : QStringLiteral(" unreadable"))
        .arg(m_size.width())
        .arg(m_size.height())
        .arg(m_isRowDecoded ? QStringLiteral(" rows") : QString());
}

} // namespace engine_impl
