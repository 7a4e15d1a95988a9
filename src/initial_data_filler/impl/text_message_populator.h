#pragma once

#include "initial_data_filler/impl/test_data_populator.h"

#include <QtCore/QHash>
#include <QtCore/QList>

#include <memory>

class TextMessage;

namespace initial_data_filler_impl {

class TextSource;

// Posts the configured number of text messages into the rooms that have
// members, spread evenly over the last 365 days, with read marks, discussion
// threads and about one top-level message in five made an issue. A few rooms
// get most of the messages. With no room that has members, a critical line
// and nothing is posted.
class TextMessagePopulator : public TestDataPopulator
{
    Q_OBJECT

public:
    explicit TextMessagePopulator(TestDataFillerContext *context);
    ~TextMessagePopulator() override;

    // Makes one message, in order k = the count so far of the total. False
    // when no room with members is left.
    bool createTextMessage(const QString &text);
    // A room of the list, the first ones far more often than the last.
    qint64 pickRoomId() const;
    // Between min and max (inclusive) distinct members of the room, at
    // random, ascending; fewer when the room has fewer members.
    QList<qint64> randomUserIdsInRoom(qint64 roomId, int min, int max) const;
    // A parent for a reply: mostly a thread that already has replies, one
    // time in ten any recent top-level message; 0 when there is none.
    qint64 pickParentTextMessageId(qint64 roomId);
    void rememberTopLevelTextMessage(qint64 roomId, qint64 textMessageId);
    void turnIntoIssue(TextMessage &textMessage) const;

protected:
    void prepare() override;
    bool isDone() const override;
    void createNextItem() override;

private:
    int m_createdCount = 0;
    bool m_hasNoRoomLeft = false;
    std::unique_ptr<TextSource> m_textSource;
    // Per room: the most recent top-level messages (at most 100) and the
    // messages that recently got replies (at most 50), oldest first.
    QHash<qint64, QList<qint64>> m_recentTopLevel;
    QHash<qint64, QList<qint64>> m_activeParents;
    // The rooms with members when the populator was made, shuffled.
    QList<qint64> m_roomIds;
};

} // namespace initial_data_filler_impl
