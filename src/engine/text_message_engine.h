#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "storage/storage_interface/dao/text_message_window_budget.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

class DiscussionChart;
class EntityIdRange;
class EntityIdToLastModifiedMap;
class IssueChart;
class IssueFilter;
class TextMarkupType;
class TextMessage;
class TextMessageProperties;
class TextMessageSet;
class TextMessageType;
class TextMessageWindowReader;
class UnreadTextMessagesSummary;

// Text messages, issues, meetings and their discussions: creation, change,
// import and deletion (cascading to discussion messages and attachments), the
// lookups and synchronisation data of the request handlers, and the readers'
// read state. Reached through Engine::textMessageEngine; its changes reach
// listeners through Engine::engineEvent. Main thread only.
class TextMessageEngine : public QObject
{
public:
    explicit TextMessageEngine(QObject *parent);
    ~TextMessageEngine() override;

    // The next id of the text message id counter.
    virtual qint64 nextTextMessageId() = 0;
    // Stores a complete message; TextMessagesCreatedEngineEvent with
    // isNewlyCreated true.
    virtual void createTextMessage(const TextMessage &textMessage) = 0;
    // Builds a new message posted now by the user and stores it through
    // createTextMessage; returns its id.
    virtual qint64 createNewTextMessage(qint64 userId, qint64 roomId, qint64 parentTextMessageId,
                                        const TextMessageType &textMessageType,
                                        const TextMarkupType &textMarkupType, const QString &text,
                                        const TextMessageProperties &properties) = 0;
    // Replaces a stored message; TextMessagesUpdatedEngineEvent.
    virtual void updateTextMessage(const TextMessage &textMessage) = 0;
    // Batch import: creates the new messages and replaces the stored ones,
    // with at most one created and one updated event.
    virtual void createOrUpdateTextMessages(const QList<TextMessage> &textMessages) = 0;
    // Deletes the message with its discussion messages and attachments;
    // TextMessageDeletedEngineEvent per deleted message.
    virtual void deleteTextMessage(qint64 textMessageId) = 0;
    virtual void deleteTextMessagesByUserId(qint64 userId) = 0;
    virtual void deleteTextMessagesByRoomId(qint64 roomId) = 0;
    virtual void deleteTextMessagesByRoomIdAndTextMessageIdRange(qint64 roomId,
                                                                 const EntityIdRange &textMessageIdRange) = 0;

    // The null message when absent.
    virtual TextMessage findTextMessageByTextMessageId(qint64 textMessageId) = 0;
    // The message of the same room with the next lower id, or the null message.
    virtual TextMessage previousTextMessageInRoom(qint64 textMessageId) = 0;
    virtual TextMessage lastTextMessageInRoom(qint64 roomId) = 0;
    virtual TextMessage lastTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId) = 0;
    virtual TextMessage lastTopLevelTextMessageInRoom(qint64 roomId) = 0;
    virtual TextMessage lastTopLevelTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId) = 0;
    virtual TextMessage lastTextMessageByUserIdInDiscussion(qint64 userId, qint64 topLevelTextMessageId) = 0;
    // The messages among the ids that lie in rooms the user belongs to, in
    // ascending id, read within maxBytes as the storage's
    // selectTextMessagesByTextMessageIdsInRooms reads them.
    virtual TextMessageSet selectTextMessagesByTextMessageIdsForUser(const FlatSet<qint64> &textMessageIds,
                                                                     qint64 userId, qint64 maxBytes) = 0;
    virtual TextMessageSet selectTextMessagesByRoomIdsAndTextMessageType(const FlatSet<qint64> &roomIds,
                                                                         const TextMessageType &textMessageType) = 0;
    virtual IssueChart issueChart(const IssueFilter &issueFilter) = 0;
    // The meeting messages of the user's rooms, ordered by meeting start.
    virtual QList<qint64> meetingTextMessageIdsByUserId(qint64 userId) = 0;
    virtual EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId,
                                                                     const EntityIdRange &textMessageIdRange) = 0;
    virtual EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId) = 0;
    virtual DiscussionChart discussionChartByRoomId(qint64 roomId) = 0;
    // The discussion message ids under a top-level message.
    virtual FlatSet<qint64> discussionTextMessageIds(qint64 topLevelTextMessageId) = 0;
    // The authors of the discussion messages under a top-level message.
    virtual FlatSet<qint64> userIdsWhoCreatedTextMessagesInDiscussion(qint64 topLevelTextMessageId) = 0;
    virtual QByteArray textMessageSummaryChecksum(qint64 roomId, int textMessagesPerPage) = 0;
    // Windows of a room in ascending id, read from the end nearest the
    // boundary: at most limit messages, and reading stops after the message
    // that takes them past the budget, which is included
    // (TextMessageWindowBudget::kUnbounded for none).
    virtual TextMessageSet selectLatestTextMessagesInRoom(qint64 roomId, qint64 afterTextMessageId, int limit,
                                                          TextMessageWindowBudget budget) = 0;
    virtual TextMessageSet selectPreviousTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId,
                                                            qint64 textMessageId, int limit,
                                                            TextMessageWindowBudget budget) = 0;
    virtual TextMessageSet selectNextTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId,
                                                        int limit, TextMessageWindowBudget budget) = 0;
    // The same windows read on any thread, past the engine (see
    // TextMessageWindowReader); null when the storage has no such reader.
    virtual std::shared_ptr<const TextMessageWindowReader> windowReader() const;

    // Writes the given read time of each message for the reader;
    // TextMessagesUpdatedEngineEvent.
    virtual void setTextMessagesReadTimestamps(qint64 readerUserId,
                                               const QMap<qint64, qint64> &textMessageIdToReadTimestamp) = 0;
    virtual UnreadTextMessagesSummary unreadTextMessagesSummaryByUserId(qint64 userId) = 0;
    // Marks the messages read now; TextMessagesMarkedAsReadEngineEvent.
    virtual void markTextMessagesAsRead(const FlatSet<qint64> &textMessageIds, qint64 readerUserId) = 0;
    // Marks every unread message of the room read now;
    // TextMessagesMarkedAsReadEngineEvent.
    virtual void markAllTextMessagesInRoomAsRead(qint64 roomId, qint64 readerUserId) = 0;
    virtual FlatSet<qint64> selectUserIdsWhoCreatedTextMessagesInRoom(qint64 roomId) = 0;
    virtual qint64 textMessageCount() = 0;
};
