// Reads the header of the bytes a client uploaded as its user's picture, and
// makes their thumbnail when the header accepts them.
#include "engine/impl/image_header.h"
#include "engine/impl/user_thumbnail_maker.h"

#include <QtCore/QByteArray>
#include <QtGui/QImage>

#include <cstdint>
#include <cstdlib>

namespace {
// Qt's image readers warn about damaged data; only the result matters here.
void ignoreMessages(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(ignoreMessages), true);
    Q_UNUSED(quiet);
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));

    using engine_impl::ImageHeader;
    using engine_impl::UserThumbnailMaker;
    const ImageHeader header = ImageHeader::read(input);
    const QString refusal = UserThumbnailMaker::refusal(header);
    (void)header.toString();
    // A readable header tells a size, and the bytes kept for the reader
    // never grow.
    if (header.isReadable() && (header.size().width() < 1 || header.size().height() < 1))
        std::abort();
    if (ImageHeader::decodableBytes(input).size() > input.size())
        std::abort();
    const QByteArray thumbnail = UserThumbnailMaker::makeThumbnail(input);
    if (thumbnail.isEmpty())
        return 0;
    // Only an accepted PNG, JPEG, GIF or BMP is decoded.
    if (!header.isReadable() || !refusal.isEmpty())
        std::abort();
    // Whatever came in, what goes out is a JPEG of exactly 64 by 64.
    QImage decoded;
    if (!decoded.loadFromData(thumbnail, "JPEG") || decoded.width() != 64 || decoded.height() != 64)
        std::abort();
    return 0;
}
