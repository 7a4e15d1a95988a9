// Attachment property blobs as the storage reads them: anything reads, and
// what was read writes back to bytes that read the same.
#include "persistent_data_entities/attachment/attachment_properties.h"

#include <QtCore/QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(silence), true);
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const AttachmentProperties properties = AttachmentProperties::fromByteArray(bytes);
    if (!(AttachmentProperties::fromByteArray(properties.toByteArray()) == properties))
        std::abort();
    (void)properties.toString();
    return 0;
}
