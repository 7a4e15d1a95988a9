/*
 * Turns a hash of room ids to checksum hashes, and each inner hash of page sizes to checksums,
 * into flat ArgLists of key and value pairs, and reads them back. The outer list nests each inner
 * hash as one ByteArray produced by the inner toByteArray. Reading builds a local hash and assigns
 * the target only on success, so a failed read leaves the target as it was. Pairs are written in
 * the hash's own order, so two equal hashes need not give equal bytes.
 */
#include "storage/storage_cache/impl/storage_cache_util.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace storage_cache_impl {

QByteArray StorageCacheUtil::toByteArray(const RoomIdToChecksumsHash &hash)
{
    ArgList args;
    for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
        args.appendInt64(it.key());
        args.appendByteArray(toByteArray(it.value()));
    }
    return args.toByteArray();
}

QByteArray StorageCacheUtil::toByteArray(const PageSizeToChecksumHash &hash)
{
    ArgList args;
    for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
        args.appendInt64(it.key());
        args.appendByteArray(it.value());
    }
    return args.toByteArray();
}

bool StorageCacheUtil::fromByteArray(const QByteArray &bytes, RoomIdToChecksumsHash *target)
{
    ArgReader reader(bytes);
    RoomIdToChecksumsHash result;
    // Pairs are read until the bytes run out; a key left without its value shows up as a reader
    // error.
    while (reader.hasNext()) {
        const qint64 roomId = reader.readInt64();
        const QByteArray innerBytes = reader.readByteArray();
        if (reader.hasError()) {
            qCritical() << reader.errorText();
            return false;
        }
        PageSizeToChecksumHash inner;
        // A bad inner hash fails the whole read; the inner call has already logged why.
        if (!fromByteArray(innerBytes, &inner))
            return false;
        result.insert(roomId, inner);
    }
    *target = result;
    return true;
}

bool StorageCacheUtil::fromByteArray(const QByteArray &bytes, PageSizeToChecksumHash *target)
{
    ArgReader reader(bytes);
    PageSizeToChecksumHash result;
    while (reader.hasNext()) {
        const qint64 pageSize = reader.readInt64();
        const QByteArray checksum = reader.readByteArray();
        if (reader.hasError()) {
            qCritical() << reader.errorText();
            return false;
        }
        result.insert(pageSize, checksum);
    }
    *target = result;
    return true;
}

} // namespace storage_cache_impl
