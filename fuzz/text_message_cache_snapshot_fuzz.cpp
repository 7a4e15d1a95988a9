// The text message cache's part of the storage cache snapshot, as it is read
// back from the database at start: three blobs (unread summaries, discussion
// charts, summary checksums). Whatever reads must write back to bytes that
// read again.
#include "storage/storage_cache/src/impl/text_message_cache.h"

#include <QtCore/QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(silence), true);
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // Reading a snapshot touches neither the DAO nor the storage.
    storage_cache_impl::TextMessageCache cache(nullptr, nullptr);
    const bool isRead = cache.fromByteArray(bytes);
    const QByteArray written = cache.toByteArray();
    check(written.size() >= 15);
    if (isRead) {
        storage_cache_impl::TextMessageCache copy(nullptr, nullptr);
        check(copy.fromByteArray(written));
        check(copy.toByteArray().size() == written.size());
        check(copy.toString() == cache.toString());
    }
    cache.clear();
    check(cache.toByteArray().size() == 15);
    return 0;
}
