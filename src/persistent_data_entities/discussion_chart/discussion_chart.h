#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QtGlobal>

class TextMessage;

// The discussion structure of one room: which messages are top-level, which
// discussion messages stand under each top-level message, and when each
// message was created. Ids and times only, never texts.
//
// Kept by the modifiers: a top-level message id is in topLevelTextMessageIds;
// a discussion message id is in the set of its parent; every message inserted
// and not deleted since is a key of textMessageIdToCreatedUtcMillis. The delete
// modifier never leaves a parent with an empty set behind; only bytes read in
// can hold one.
class DiscussionChart
{
public:
    // The null chart: room 0, nothing in it.
    DiscussionChart() = default;
    // Not null; the containers are stored as given, unchecked.
    DiscussionChart(qint64 roomId, const FlatSet<qint64> &topLevelTextMessageIds,
                    const QMap<qint64, FlatSet<qint64>> &parentIdToChildTextMessageIds,
                    const QMap<qint64, qint64> &textMessageIdToCreatedUtcMillis);

    bool isNull() const { return m_isNull; }
    qint64 roomId() const { return m_roomId; }
    const FlatSet<qint64> &topLevelTextMessageIds() const { return m_topLevelTextMessageIds; }
    const QMap<qint64, FlatSet<qint64>> &parentIdToChildTextMessageIds() const
    {
        return m_parentIdToChildTextMessageIds;
    }
    const QMap<qint64, qint64> &textMessageIdToCreatedUtcMillis() const { return m_textMessageIdToCreatedUtcMillis; }

    // The discussion messages under the message; empty when it has no entry.
    FlatSet<qint64> childTextMessageIds(qint64 textMessageId) const;
    // True when the message has an entry as a parent, even an empty one.
    bool hasChildren(qint64 textMessageId) const;

    // Only the storage cache's chart cache calls the two modifiers. A changed
    // message is first deleted in its previous version, then inserted in its
    // new one: the insert only adds. On the null chart, or with a message of
    // another room, they log at critical level and change nothing.
    //
    // Adds the message (or, for a discussion message, its parent) to the
    // top-level ids, a discussion message to its parent's set, and sets the
    // message's creation time.
    void onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(const TextMessage &textMessage);
    // Removes the message from the top-level ids, from its parent's set
    // (dropping the parent's entry once it is empty) and from the creation
    // times. Its own entry as a parent stays, and so does its parent among the
    // top-level ids.
    void onTextMessageDeleted_usedByDiscussionChartCacheOnly(const TextMessage &textMessage);

    // The chart blob of DiscussionChartSerializer; empty for the null chart.
    QByteArray toByteArray() const;
    // The null chart for bytes that cannot be read.
    [[nodiscard]] static DiscussionChart fromByteArray(const QByteArray &bytes);

    friend bool operator==(const DiscussionChart &a, const DiscussionChart &b) = default;

private:
    bool canModifyWith(const TextMessage &textMessage) const;

    bool m_isNull = true;
    qint64 m_roomId = 0;
    FlatSet<qint64> m_topLevelTextMessageIds;
    QMap<qint64, FlatSet<qint64>> m_parentIdToChildTextMessageIds;
    QMap<qint64, qint64> m_textMessageIdToCreatedUtcMillis;
};
