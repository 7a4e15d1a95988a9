/*
 * Caches compressed record pieces under their record's list and id, with a least-recently-used
 * bound on plain plus compressed bytes. Each server gets one cache, held by a named child object.
 * piece() looks up under the mutex, compresses outside it on a miss, then locks again to insert.
 * insertLocked drops any old entry for the key and evicts the oldest entries until the new one
 * fits. of() finds or makes the holder and hands out a shared_ptr, which pool tasks may keep after
 * the server.
 */
#include "network_message_processor/impl/compressed_record_cache.h"

#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/answer_size_limits.h"

#include <QtCore/QMutexLocker>
#include <QtCore/QObject>

namespace network_message_processor_impl {

namespace compressed_record_cache {

// Holds a server's cache as the server's child.
class Holder : public QObject
{
public:
    explicit Holder(QObject *parent)
        : QObject(parent)
        , cache(std::make_shared<CompressedRecordCache>(answer_size_limits::kMaxCompressedRecordCacheBytes))
    {
        setObjectName(name());
    }

    static QString name() { return QStringLiteral("network_message_processor_impl::CompressedRecordCache"); }

    const std::shared_ptr<CompressedRecordCache> cache;
};

} // namespace compressed_record_cache

CompressedRecordCache::CompressedRecordCache(qsizetype maxBytes)
    : m_maxBytes(maxBytes)
{
}

SegmentedCompression::Piece CompressedRecordCache::piece(const FrameFittedAnswer::Record &record,
                                                         SegmentedCompression *compressor)
{
    const Key key(record.list, record.id);
    {
        const QMutexLocker locker(&m_mutex);
        const auto it = m_entries.find(key);
        // A hit needs the same bytes as well as the same key; a record under a known key whose
        // bytes differ counts as a miss and is compressed again.
        if (it != m_entries.end() && it->plain == record.bytes) {
            // The same bytes: keep the caller's buffer, which its answer holds
            // anyway, so that the two copies do not both stay.
            it->plain = record.bytes;
            it->lastUse = ++m_useCount;
            ++m_hits;
            return it->piece;
        }
        ++m_misses;
    }
    // While compressing, other threads can use the cache. Two threads that miss on the same key
    // both compress, and the later insert replaces the earlier entry. insertLocked overwrites the
    // lastUse of 0.
    Entry entry{record.bytes, compressor->compress(record.bytes), 0};
    SegmentedCompression::Piece piece = entry.piece;
    const QMutexLocker locker(&m_mutex);
    insertLocked(key, std::move(entry));
    return piece;
}

void CompressedRecordCache::insertLocked(const Key &key, Entry entry)
{
    if (const auto old = m_entries.find(key); old != m_entries.end()) {
        m_byteCount -= old->byteCount();
        m_entries.erase(old);
    }
    // An entry larger than the whole bound is not kept, and the old entry for its key is already
    // gone by then. For example, with a 48 MiB bound, a record of 30 MiB plain and 20 MiB
    // compressed (50 MiB) is returned but not stored.
    if (entry.byteCount() > m_maxBytes)
        return;
    // Each eviction round scans every entry for the smallest lastUse, so its cost grows with the
    // number of entries.
    while (m_byteCount + entry.byteCount() > m_maxBytes && !m_entries.isEmpty()) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        m_byteCount -= oldest->byteCount();
        m_entries.erase(oldest);
    }
    entry.lastUse = ++m_useCount;
    m_byteCount += entry.byteCount();
    m_entries.insert(key, std::move(entry));
}

qsizetype CompressedRecordCache::byteCount() const
{
    const QMutexLocker locker(&m_mutex);
    return m_byteCount;
}

qint64 CompressedRecordCache::hitCount() const
{
    const QMutexLocker locker(&m_mutex);
    return m_hits;
}

qint64 CompressedRecordCache::missCount() const
{
    const QMutexLocker locker(&m_mutex);
    return m_misses;
}

std::shared_ptr<CompressedRecordCache> CompressedRecordCache::of(KestroServer *server)
{
    using compressed_record_cache::Holder;
    if (!server)
        return nullptr;
    // Only this file makes a child of that name.
    if (auto *holder = server->findChild<QObject *>(Holder::name(), Qt::FindDirectChildrenOnly))
        return static_cast<Holder *>(holder)->cache;
    // On first use, the holder is made as the server's child, so Qt deletes it with the server;
    // the cache lives on while any task still holds the shared_ptr.
    return (new Holder(server))->cache;
}

} // namespace network_message_processor_impl
