#pragma once

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QtGlobal>

#include <limits>

namespace storage_cache_impl {

// Records by id, at most maxSize of them and, when stored with their sizes,
// at most maxBytes of them, the least recently used forgotten first. Storing or finding a record makes it the most recently used. The
// order is kept in a map of access numbers, so a store at the bound costs a
// map step rather than a scan: fit for bounds of thousands of records (the
// record hashes), where LruCache suits a few hundred.
//
// The access numbers come from one counter per record type in the process,
// never reset, not even by clear(). Main thread only.
template<typename Record>
class RecordLru
{
public:
    explicit RecordLru(qsizetype maxSize, qint64 maxBytes = std::numeric_limits<qint64>::max())
        : m_maxSize(maxSize)
        , m_maxBytes(maxBytes)
    {
    }

    // The held record, now the most recently used; nullptr when it is not
    // held. The pointer is valid until the next change.
    const Record *find(qint64 id)
    {
        const auto it = m_hash.find(id);
        if (it == m_hash.end())
            return nullptr;
        m_accessOrder.remove(it->accessNumber);
        it->accessNumber = nextAccessNumber();
        m_accessOrder.insert(it->accessNumber, id);
        return &it->record;
    }

    // Holds the record, of the given size, as the most recently used, then
    // drops the least recently used ones beyond the bounds. A record larger
    // than maxBytes on its own is not held.
    void store(qint64 id, const Record &record, qint64 bytes = 0)
    {
        remove(id);
        if (bytes > m_maxBytes)
            return;
        const qint64 accessNumber = nextAccessNumber();
        m_hash.insert(id, Entry{record, accessNumber, bytes});
        m_accessOrder.insert(accessNumber, id);
        m_bytes += bytes;
        while ((m_hash.size() > m_maxSize || m_bytes > m_maxBytes) && !m_accessOrder.isEmpty())
            remove(m_accessOrder.begin().value());
    }

    void remove(qint64 id)
    {
        const auto it = m_hash.constFind(id);
        if (it == m_hash.cend())
            return;
        m_accessOrder.remove(it->accessNumber);
        m_bytes -= it->bytes;
        m_hash.erase(it);
    }

    void clear()
    {
        m_hash.clear();
        m_accessOrder.clear();
        m_bytes = 0;
    }

    qsizetype size() const { return m_hash.size(); }
    // The sizes of the records held, as stored.
    qint64 bytes() const { return m_bytes; }
    bool contains(qint64 id) const { return m_hash.contains(id); }

private:
    struct Entry
    {
        Record record;
        qint64 accessNumber = 0;
        qint64 bytes = 0;
    };

    static qint64 nextAccessNumber()
    {
        static qint64 accessCounter = 0;
        return ++accessCounter;
    }

    QHash<qint64, Entry> m_hash;
    // access number -> id; the first entry is the least recently used.
    QMap<qint64, qint64> m_accessOrder;
    qsizetype m_maxSize;
    qint64 m_maxBytes;
    qint64 m_bytes = 0;
};

} // namespace storage_cache_impl
