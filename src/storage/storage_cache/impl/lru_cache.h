#pragma once

#include <QtCore/QHash>
#include <QtCore/QtGlobal>

#include <limits>

namespace storage_cache_impl {

// A small map with a size bound that forgets its least recently used entry
// when a new key would exceed the bound. For caches whose keys a client
// chooses (page sizes, issue filters), so that requests cannot grow memory
// without limit.
//
// A hit costs one hash lookup; an insert at the bound scans the entries for
// the oldest one, which suits bounds of a few hundred entries at most.
// Main thread only, like every cache of the storage cache.
template<typename Key, typename Value>
class LruCache
{
public:
    // maxSize below 1 is taken as 1.
    explicit LruCache(qsizetype maxSize = 1)
        : m_maxSize(qMax<qsizetype>(1, maxSize))
    {
    }

    // The value stored under key, now the most recently used; nullptr when
    // absent. The pointer is valid until the next change of the cache.
    const Value *find(const Key &key)
    {
        const auto it = m_hash.find(key);
        if (it == m_hash.end())
            return nullptr;
        it->lastUse = ++m_useCounter;
        return &it->value;
    }

    bool contains(const Key &key) const { return m_hash.contains(key); }

    // Stores or replaces the value under key as the most recently used entry;
    // at the bound the least recently used other entry is dropped first.
    void insert(const Key &key, const Value &value)
    {
        const auto it = m_hash.find(key);
        if (it != m_hash.end()) {
            it->value = value;
            it->lastUse = ++m_useCounter;
            return;
        }
        if (m_hash.size() >= m_maxSize)
            removeLeastRecentlyUsed();
        m_hash.insert(key, Entry{value, ++m_useCounter});
    }

    bool remove(const Key &key) { return m_hash.remove(key); }
    void clear() { m_hash.clear(); }

    qsizetype size() const { return m_hash.size(); }
    bool isEmpty() const { return m_hash.isEmpty(); }
    qsizetype maxSize() const { return m_maxSize; }

    // Calls function(key, value) for every entry, in the hash's order.
    template<typename Function>
    void forEach(Function function) const
    {
        for (auto it = m_hash.cbegin(); it != m_hash.cend(); ++it)
            function(it.key(), it->value);
    }

private:
    struct Entry
    {
        Value value;
        qint64 lastUse;
    };

    void removeLeastRecentlyUsed()
    {
        auto oldest = m_hash.end();
        qint64 oldestUse = std::numeric_limits<qint64>::max();
        for (auto it = m_hash.begin(); it != m_hash.end(); ++it) {
            if (it->lastUse < oldestUse) {
                oldestUse = it->lastUse;
                oldest = it;
            }
        }
        if (oldest != m_hash.end())
            m_hash.erase(oldest);
    }

    QHash<Key, Entry> m_hash;
    qsizetype m_maxSize;
    qint64 m_useCounter = 0;
};

} // namespace storage_cache_impl
