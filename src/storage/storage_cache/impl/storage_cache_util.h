#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QtGlobal>

namespace storage_cache_impl {

// Byte forms of the summary checksums that the storage cache keeps in its
// snapshot. No header, integers little-endian, an empty hash is zero bytes:
//   flat form:   per entry, page size as Int64 and checksum as ByteArray;
//   nested form: per room, room id as Int64 and the room's flat form as
//                ByteArray.
// Entries are written in the hash's iteration order.
class StorageCacheUtil
{
public:
    // page size -> summary checksum
    using PageSizeToChecksumHash = QHash<qint64, QByteArray>;
    // room id -> (page size -> summary checksum)
    using RoomIdToChecksumsHash = QHash<qint64, PageSizeToChecksumHash>;

    StorageCacheUtil() = delete;

    static QByteArray toByteArray(const RoomIdToChecksumsHash &hash);
    static QByteArray toByteArray(const PageSizeToChecksumHash &hash);

    // Read the forms above. On success the target is replaced and true is
    // returned; a later entry of the same key wins. A pair that cannot be read
    // logs the reader's error text at critical level and returns false with
    // the target untouched (a refused inner blob of the nested form adds no
    // message of its own). Bytes that are no element list at all read as an
    // empty hash; checksums of any length are taken as they are.
    [[nodiscard]] static bool fromByteArray(const QByteArray &bytes, RoomIdToChecksumsHash *target);
    [[nodiscard]] static bool fromByteArray(const QByteArray &bytes, PageSizeToChecksumHash *target);
};

} // namespace storage_cache_impl
