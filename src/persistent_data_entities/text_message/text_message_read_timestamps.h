#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// When each user last read one text message: user id -> UTC milliseconds,
// ascending by user id, at most one entry per user. A user with an entry has
// read the message.
class TextMessageReadTimestamps
{
public:
    using Map = QMap<qint64, qint64>;

    TextMessageReadTimestamps() = default;

    // Pairs of signed 64-bit little-endian integers, user id then read time.
    // A trailing rest of fewer than 16 bytes is ignored; a later pair of the
    // same user replaces an earlier one. Any bytes give a result; nothing is
    // logged.
    [[nodiscard]] static TextMessageReadTimestamps fromByteArray(const QByteArray &bytes);
    // The pairs in ascending user id, 16 bytes each; empty when nobody has read.
    QByteArray toByteArray() const;

    // The readers, ascending.
    QList<qint64> userIds() const;

    bool isEmpty() const { return m_map.isEmpty(); }
    qsizetype size() const { return m_map.size(); }
    bool contains(qint64 userId) const { return m_map.contains(userId); }
    // The user's read time, or defaultValue when the user has no entry.
    qint64 value(qint64 userId, qint64 defaultValue = 0) const { return m_map.value(userId, defaultValue); }
    // Sets the user's read time, replacing an older one.
    void insert(qint64 userId, qint64 readUtcMillis) { m_map.insert(userId, readUtcMillis); }
    bool remove(qint64 userId) { return m_map.remove(userId) > 0; }
    void clear() { m_map.clear(); }

    const Map &map() const { return m_map; }
    Map::const_iterator begin() const { return m_map.cbegin(); }
    Map::const_iterator end() const { return m_map.cend(); }

    // "TextMessageReadTimestamps[2:50, 9:100]"; "TextMessageReadTimestamps[]"
    // when nobody has read.
    QString toString() const;

    friend bool operator==(const TextMessageReadTimestamps &a, const TextMessageReadTimestamps &b)
    {
        return a.m_map == b.m_map;
    }

private:
    Map m_map;
};
