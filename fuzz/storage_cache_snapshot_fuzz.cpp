// The storage cache snapshot as it is read back from the database at start:
// version, payload and the payload's SHA-1. Each input is read as it is, and
// once more wrapped as the payload of an envelope with a matching checksum so
// that the payload's readers are reached too. Whatever is read must write back
// to bytes that read again; a refused snapshot leaves the caches empty.
#include "storage/storage_cache/impl/storage_cache_impl.h"
#include "storage/storage_impl/storage_impl.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// One storage cache over an empty database for the whole run; reading a
// snapshot touches only memory.
storage_cache_impl::StorageCacheImpl *storageCache()
{
    static int argc = 1;
    static char name[] = "storage_cache_snapshot_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *application = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    static QTemporaryDir *dir = new QTemporaryDir;
    static storage_cache_impl::StorageCacheImpl *cache = new storage_cache_impl::StorageCacheImpl(
        new StorageImpl(dir->filePath(QStringLiteral("fuzz.sqlite")), nullptr), nullptr);
    (void)application;
    return cache;
}

QByteArray envelope(const QByteArray &payload)
{
    ArgList args;
    args.appendInt16(1);
    args.appendByteArray(payload);
    args.appendByteArray(QCryptographicHash::hash(payload, QCryptographicHash::Sha1));
    return args.toByteArray();
}

void readAndCheck(const QByteArray &bytes)
{
    storage_cache_impl::StorageCacheImpl *cache = storageCache();
    const bool isRead = cache->fromByteArray(bytes);
    const QByteArray written = cache->toByteArray();
    check(written.size() >= 48);
    if (isRead) {
        check(cache->fromByteArray(written));
        check(cache->toByteArray().size() == written.size());
    } else {
        check(written.size() == 48);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(silence), true);
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    readAndCheck(bytes);
    readAndCheck(envelope(bytes));
    return 0;
}
