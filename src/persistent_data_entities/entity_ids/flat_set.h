#pragma once

#include <QtCore/QList>

#include <algorithm>
#include <initializer_list>
#include <utility>

// A sorted list without duplicates: the set type in which ids (qint64) and
// one-byte enumeration values are passed around.
//
// Elements are ordered by T's operator<. The one-byte enumeration classes of
// the data model compare their value as a signed 8-bit integer, so a set of
// them is ordered by the signed byte.
//
// The list is implicitly shared: copying a set is cheap, and a change
// detaches the copy that changes.
template<typename T>
class FlatSet
{
public:
    FlatSet() = default;

    // Takes the list (shared) and sorts it, dropping duplicates.
    FlatSet(const QList<T> &values)
        : m_values(values)
    {
        normalize();
    }

    FlatSet(QList<T> &&values)
        : m_values(std::move(values))
    {
        normalize();
    }

    // Copies the values in the given order, then sorts them, dropping duplicates.
    FlatSet(std::initializer_list<T> values)
        : m_values(values)
    {
        normalize();
    }

    // Sorts ascending and keeps the first of each run of equal values. The
    // sort is stable, so for values that compare equal but are not identical
    // the one that came first in the list is the one kept.
    void normalize()
    {
        if (m_values.size() < 2) {
            return;
        }
        std::stable_sort(m_values.begin(), m_values.end());
        auto last = std::unique(m_values.begin(), m_values.end(),
                                [](const T &a, const T &b) { return !(a < b) && !(b < a); });
        m_values.erase(last, m_values.end());
    }

    // Adds the value at its sorted place; no change when it is already present.
    void insert(const T &value)
    {
        if (m_values.isEmpty() || m_values.constLast() < value) {
            m_values.append(value);
            return;
        }
        if (!(value < m_values.constLast())) {
            return;
        }
        const auto it = std::lower_bound(m_values.cbegin(), m_values.cend(), value);
        if (!(value < *it)) {
            return;
        }
        m_values.insert(it - m_values.cbegin(), value);
    }

    // Removes the value; true when it was present.
    bool remove(const T &value)
    {
        const auto it = std::lower_bound(m_values.cbegin(), m_values.cend(), value);
        if (it == m_values.cend() || value < *it) {
            return false;
        }
        m_values.removeAt(it - m_values.cbegin());
        return true;
    }

    bool contains(const T &value) const
    {
        const auto it = std::lower_bound(m_values.cbegin(), m_values.cend(), value);
        return it != m_values.cend() && !(value < *it);
    }

    // True for an empty set, so that an empty filter set lets every value pass.
    bool isEmptyOrContains(const T &value) const
    {
        return m_values.isEmpty() || contains(value);
    }

    // The values in ascending order.
    const QList<T> &values() const { return m_values; }

    // Compared element by element: QList's own comparison hands a null data
    // pointer to memcmp for an emptied list, which the sanitizers reject.
    friend bool operator==(const FlatSet &a, const FlatSet &b)
    {
        return a.m_values.size() == b.m_values.size()
            && std::equal(a.m_values.cbegin(), a.m_values.cend(), b.m_values.cbegin());
    }

private:
    QList<T> m_values;
};
