#pragma once

#include "engine/text_message_engine.h"

#include <QtCore/QtGlobal>

class Engine;
class EngineEvent;
class Storage;

namespace engine_impl {

// The text message engine over the storage. Rule violations are logged and
// refused without a write or an event; a StorageException passes to the
// caller. The engine calls itself through its interface (deleteTextMessage
// into a discussion, createNewTextMessage through createTextMessage, the
// discussion lookups), so every event is emitted by the operation the
// interface names.
//
// Rules on a stored message: its author and room exist, and its parent is 0
// or an existing top-level message of the same room other than the message
// itself. A change of author, room or parent is made by deleting the stored
// message (with its discussion and attachments) and creating the new one;
// the new record is checked first, so a refused change leaves everything as
// it was.
//
// The writes and cascades live in text_message_engine_impl.cpp, the lookups
// and the read state in text_message_engine_impl_lookups.cpp.
class TextMessageEngineImpl : public TextMessageEngine
{
    Q_OBJECT

public:
    // storage: not owned, must outlive the engine. engine: the facade, also
    // the Qt parent; its getters reach the other engines.
    TextMessageEngineImpl(Storage *storage, Engine *engine);
    ~TextMessageEngineImpl() override;

    qint64 nextTextMessageId() override;
    void createTextMessage(const TextMessage &textMessage) override;
    qint64 createNewTextMessage(qint64 userId, qint64 roomId, qint64 parentTextMessageId,
                                const TextMessageType &textMessageType, const TextMarkupType &textMarkupType,
                                const QString &text, const TextMessageProperties &properties) override;
    void updateTextMessage(const TextMessage &textMessage) override;
    void createOrUpdateTextMessages(const QList<TextMessage> &textMessages) override;
    // A top-level message takes its discussion messages with it, each
    // before the message itself and each with its attachments and its own
    // event. A discussion message never cascades further, so no stored data
    // can lead the deletion deeper than one level.
    void deleteTextMessage(qint64 textMessageId) override;
    void deleteTextMessagesByUserId(qint64 userId) override;
    void deleteTextMessagesByRoomId(qint64 roomId) override;
    void deleteTextMessagesByRoomIdAndTextMessageIdRange(qint64 roomId,
                                                         const EntityIdRange &textMessageIdRange) override;

    TextMessage findTextMessageByTextMessageId(qint64 textMessageId) override;
    TextMessage previousTextMessageInRoom(qint64 textMessageId) override;
    TextMessage lastTextMessageInRoom(qint64 roomId) override;
    TextMessage lastTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId) override;
    TextMessage lastTopLevelTextMessageInRoom(qint64 roomId) override;
    TextMessage lastTopLevelTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId) override;
    // The user's last message among the discussion messages and the
    // top-level message itself.
    TextMessage lastTextMessageByUserIdInDiscussion(qint64 userId, qint64 topLevelTextMessageId) override;
    TextMessageSet selectTextMessagesByTextMessageIdsForUser(const FlatSet<qint64> &textMessageIds, qint64 userId,
                                                             qint64 maxBytes) override;
    TextMessageSet selectTextMessagesByRoomIdsAndTextMessageType(const FlatSet<qint64> &roomIds,
                                                                 const TextMessageType &textMessageType) override;
    IssueChart issueChart(const IssueFilter &issueFilter) override;
    // A meeting without a time set sorts as starting at 0.
    QList<qint64> meetingTextMessageIdsByUserId(qint64 userId) override;
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId,
                                                             const EntityIdRange &textMessageIdRange) override;
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId) override;
    DiscussionChart discussionChartByRoomId(qint64 roomId) override;
    FlatSet<qint64> discussionTextMessageIds(qint64 topLevelTextMessageId) override;
    FlatSet<qint64> userIdsWhoCreatedTextMessagesInDiscussion(qint64 topLevelTextMessageId) override;
    QByteArray textMessageSummaryChecksum(qint64 roomId, int textMessagesPerPage) override;
    // A negative limit asks for nothing.
    TextMessageSet selectLatestTextMessagesInRoom(qint64 roomId, qint64 afterTextMessageId, int limit,
                                                  TextMessageWindowBudget budget) override;
    TextMessageSet selectPreviousTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId,
                                                    int limit, TextMessageWindowBudget budget) override;
    TextMessageSet selectNextTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId,
                                                int limit, TextMessageWindowBudget budget) override;
    std::shared_ptr<const TextMessageWindowReader> windowReader() const override;

    // Read times in the future are taken as now, times below 1 as 0. Only
    // messages of the reader's rooms are written.
    void setTextMessagesReadTimestamps(qint64 readerUserId,
                                       const QMap<qint64, qint64> &textMessageIdToReadTimestamp) override;
    UnreadTextMessagesSummary unreadTextMessagesSummaryByUserId(qint64 userId) override;
    // Only messages of the reader's rooms are marked; the event comes also
    // when nothing was marked.
    void markTextMessagesAsRead(const FlatSet<qint64> &textMessageIds, qint64 readerUserId) override;
    void markAllTextMessagesInRoomAsRead(qint64 roomId, qint64 readerUserId) override;
    FlatSet<qint64> selectUserIdsWhoCreatedTextMessagesInRoom(qint64 roomId) override;
    qint64 textMessageCount() override;

signals:
    void engineEvent(const EngineEvent &event);

private:
    // Checks a new record against the stored rows: the id is free (when
    // checkIdIsFree), the author and the room exist and the parent is
    // acceptable. Logs the first failure: a taken id at critical level, what
    // a caller can get wrong (a missing author, room or parent) as a warning.
    bool isAcceptableNewTextMessage(const TextMessage &textMessage, bool checkIdIsFree);
    // Inserts an acceptable message; false, with nothing written, otherwise.
    bool doCreateTextMessage(const TextMessage &textMessage);
    // Replaces the stored message of that id, deleting and re-creating it
    // when author, room or parent change. On success *oldTextMessage is the
    // message as stored before.
    bool doUpdateTextMessage(const TextMessage &newTextMessage, TextMessage *oldTextMessage);
    // Deletes the stored message and creates newTextMessage in its place
    // once newTextMessage has passed the checks; nothing happens otherwise.
    bool replaceWithChangedIds(const TextMessage &newTextMessage);

    Storage *m_storage;
    Engine *m_engine;
    // Messages whose deletion is under way: a discussion chart that lists a
    // message under itself, directly or through another message, ends the
    // deletion instead of recursing without end.
    FlatSet<qint64> m_textMessageIdsBeingDeleted;
};

} // namespace engine_impl
