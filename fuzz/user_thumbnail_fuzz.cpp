// Makes a thumbnail of the bytes a client uploaded as its user's picture.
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

    using engine_impl::UserThumbnailMaker;
    const UserThumbnailMaker::Header header = UserThumbnailMaker::readHeader(input);
    const QByteArray thumbnail = UserThumbnailMaker::makeThumbnail(input);
    if (thumbnail.isEmpty())
        return 0;
    // Only a picture whose header tells a size within its bound is decoded.
    if (!header.size.isValid() || header.isOversized())
        std::abort();
    // Whatever came in, what goes out is a JPEG of exactly 64 by 64.
    QImage decoded;
    if (!decoded.loadFromData(thumbnail, "JPEG") || decoded.width() != 64 || decoded.height() != 64)
        std::abort();
    return 0;
}
