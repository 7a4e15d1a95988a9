#pragma once

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QtGlobal>

namespace storage_cache_impl {

// Records by id, at most maxSize of them, the least recently used forgotten
// first. Storing or finding a record makes it the most recently used. The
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
    explicit RecordLru(qsizetype maxSize)
        : m_maxSize(maxSize)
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

    // Holds the record as the most recently used, then drops the least
    // recently used ones beyond the bound.
    void store(qint64 id, const Record &record)
    {
        remove(id);
        const qint64 accessNumber = nextAccessNumber();
        m_hash.insert(id, Entry{record, accessNumber});
        m_accessOrder.insert(accessNumber, id);
        while (m_hash.size() > m_maxSize && !m_accessOrder.isEmpty()) {
            const auto oldest = m_accessOrder.begin();
            m_hash.remove(oldest.value());
            m_accessOrder.erase(oldest);
        }
    }

    void remove(qint64 id)
    {
        const auto it = m_hash.constFind(id);
        if (it == m_hash.cend())
            return;
        m_accessOrder.remove(it->accessNumber);
        m_hash.erase(it);
    }

    void clear()
    {
        m_hash.clear();
        m_accessOrder.clear();
    }

    qsizetype size() const { return m_hash.size(); }
    bool contains(qint64 id) const { return m_hash.contains(id); }

private:
    struct Entry
    {
        Record record;
        qint64 accessNumber = 0;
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
};

} // namespace storage_cache_impl
