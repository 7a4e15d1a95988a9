#pragma once

#include <QtCore/QList>

#include <algorithm>

// Operations on a QList of records kept in ascending order of a key, one
// record per key: the storage of the record sets. keyOf(record) gives the
// record's key; keys compare with operator<.
namespace sorted_record_list {

// Index of the first record whose key is not less than key (size() if none).
template<typename T, typename Key, typename KeyOf>
qsizetype lowerBound(const QList<T> &records, const Key &key, KeyOf keyOf)
{
    const auto it = std::lower_bound(records.cbegin(), records.cend(), key,
                                     [&keyOf](const T &record, const Key &k) { return keyOf(record) < k; });
    return it - records.cbegin();
}

// Index of the record with that key, or -1.
template<typename T, typename Key, typename KeyOf>
qsizetype indexOf(const QList<T> &records, const Key &key, KeyOf keyOf)
{
    const qsizetype index = lowerBound(records, key, keyOf);
    if (index < records.size() && !(key < keyOf(records.at(index)))) {
        return index;
    }
    return -1;
}

// Inserts the record at its place, or replaces the record with the same key.
// A key above all others (new ids count upwards) is a plain append.
template<typename T, typename KeyOf>
void insertOrReplace(QList<T> *records, const T &record, KeyOf keyOf)
{
    const auto key = keyOf(record);
    if (records->isEmpty() || keyOf(records->constLast()) < key) {
        records->append(record);
        return;
    }
    if (!(key < keyOf(records->constLast()))) {
        records->last() = record;
        return;
    }
    const qsizetype index = lowerBound(*records, key, keyOf);
    if (!(key < keyOf(records->at(index)))) {
        (*records)[index] = record;
    } else {
        records->insert(index, record);
    }
}

// Removes the record with that key; true when there was one.
template<typename T, typename Key, typename KeyOf>
bool remove(QList<T> *records, const Key &key, KeyOf keyOf)
{
    const qsizetype index = indexOf(*records, key, keyOf);
    if (index < 0) {
        return false;
    }
    records->removeAt(index);
    return true;
}

// Sorts by key and keeps the first record of each run of equal keys. The sort
// is stable, so of several records with one key the one that came first in
// the list survives, and the same input always gives the same set.
template<typename T, typename KeyOf>
void normalize(QList<T> *records, KeyOf keyOf)
{
    if (records->size() < 2) {
        return;
    }
    // Lists read from the database come sorted and unique already: leave them
    // as they are, without moving a record.
    const auto notAscending = std::adjacent_find(records->cbegin(), records->cend(), [&keyOf](const T &a, const T &b) {
        return !(keyOf(a) < keyOf(b));
    });
    if (notAscending == records->cend()) {
        return;
    }
    std::stable_sort(records->begin(), records->end(),
                     [&keyOf](const T &a, const T &b) { return keyOf(a) < keyOf(b); });
    const auto last = std::unique(records->begin(), records->end(), [&keyOf](const T &a, const T &b) {
        return !(keyOf(a) < keyOf(b)) && !(keyOf(b) < keyOf(a));
    });
    records->erase(last, records->end());
}

} // namespace sorted_record_list
