/*
 * Creates, updates and deletes text messages while keeping the discussion tree valid: a message is
 * either top-level or hangs under a top-level message of its own room. Public writers wrap their
 * work in EngineOperationScope::run and emit events after the storage writes. The checks shared by
 * the single and batch paths live in the do-methods and in isAcceptableNewTextMessage. A change of
 * a message's ids or parent is carried out as a delete followed by a create in
 * replaceWithChangedIds. Deletion recurses through deleteTextMessage, removes discussion messages
 * and attachments before the message, and marks ids in m_textMessageIdsBeingDeleted through
 * DeletionInProgress.
 */
#include "engine/impl/text_message_engine_impl.h"

#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/events/text_message_deleted_engine_event.h"
#include "engine/events/text_messages_created_engine_event.h"
#include "engine/events/text_messages_updated_engine_event.h"
#include "engine/impl/engine_log.h"
#include "engine/impl/engine_operation_scope.h"
#include "persistent_data_entities/attachment/attachment_set.h"
#include "persistent_data_entities/discussion_chart/discussion_chart.h"
#include "persistent_data_entities/entity_ids/entity_id_range.h"
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_interface/dao/attachment_dao.h"
#include "storage/storage_interface/dao/room_dao.h"
#include "storage/storage_interface/dao/text_message_dao.h"
#include "storage/storage_interface/dao/user_dao.h"
#include "storage/storage_interface/storage.h"

#include <QtCore/QDateTime>

namespace engine_impl {

namespace {

// Marks a message as being deleted for the lifetime of the guard, also when
// the storage throws.
class DeletionInProgress
{
public:
    DeletionInProgress(FlatSet<qint64> *idsBeingDeleted, qint64 textMessageId)
        : m_idsBeingDeleted(idsBeingDeleted)
        , m_textMessageId(textMessageId)
    {
        m_idsBeingDeleted->insert(m_textMessageId);
    }
    ~DeletionInProgress() { m_idsBeingDeleted->remove(m_textMessageId); }

    // Copying is disabled so that each id is added and removed by exactly one guard.
    DeletionInProgress(const DeletionInProgress &) = delete;
    DeletionInProgress &operator=(const DeletionInProgress &) = delete;

private:
    FlatSet<qint64> *m_idsBeingDeleted;
    qint64 m_textMessageId;
};

TextMessageSet toTextMessageSet(const QMap<qint64, TextMessage> &textMessages)
{
    // QMap yields its values in ascending key order, so the set holds one message per id.
    return TextMessageSet(textMessages.values());
}

} // namespace

TextMessageEngineImpl::TextMessageEngineImpl(Storage *storage, Engine *engine)
    : TextMessageEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{
}

TextMessageEngineImpl::~TextMessageEngineImpl() = default;

qint64 TextMessageEngineImpl::nextTextMessageId()
{
    return m_storage->textMessageDao()->nextTextMessageId();
}

void TextMessageEngineImpl::createTextMessage(const TextMessage &textMessage)
{
    EngineOperationScope::run(m_storage, [&] {
        // A refused message emits nothing. The created event's flag is true on this path and false
        // on the batch path below.
        if (!doCreateTextMessage(textMessage)) {
            engineDebug() << "doCreateTextMessage failed";
            return;
        }
        emit engineEvent(TextMessagesCreatedEngineEvent(TextMessageSet(textMessage), true));
    });
}

qint64 TextMessageEngineImpl::createNewTextMessage(qint64 userId, qint64 roomId, qint64 parentTextMessageId,
                                                   const TextMessageType &textMessageType,
                                                   const TextMarkupType &textMarkupType, const QString &text,
                                                   const TextMessageProperties &properties)
{
    // The id computed inside the lambda is returned through run.
    return EngineOperationScope::run(m_storage, [&] {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();

        // The author has read an own message from the start; nobody else has.
        TextMessageProperties newProperties = properties;
        // Any last-edited time from the caller is overwritten with now. Any read timestamps in
        // properties are replaced by a map that holds only the author.
        newProperties.setLastEditedUtcMillis(now);
        TextMessageReadTimestamps readTimestamps;
        readTimestamps.insert(userId, now);
        newProperties.setTextMessageReadTimestamps(readTimestamps);

        // A refused message still uses up its id.
        const qint64 textMessageId = nextTextMessageId();
        // Goes through createTextMessage, so the checks, the insert and the created event run in a
        // nested scope. The id is returned whether or not the message was accepted.
        createTextMessage(TextMessage(textMessageId, userId, roomId, parentTextMessageId, textMessageType,
                                      textMarkupType, text, newProperties, now, now));
        return textMessageId;
    });
}

void TextMessageEngineImpl::updateTextMessage(const TextMessage &textMessage)
{
    EngineOperationScope::run(m_storage, [&] {
        TextMessage oldTextMessage;
        // A refused update emits nothing; oldTextMessage is filled only on success.
        if (!doUpdateTextMessage(textMessage, &oldTextMessage)) {
            return;
        }
        emit engineEvent(TextMessagesUpdatedEngineEvent(TextMessageSet(textMessage), TextMessageSet(oldTextMessage)));
    });
}

void TextMessageEngineImpl::createOrUpdateTextMessages(const QList<TextMessage> &textMessages)
{
    EngineOperationScope::run(m_storage, [&] {
        // Keyed by id: a later entry for the same id replaces an earlier one.
        QMap<qint64, TextMessage> createdTextMessages;
        QMap<qint64, TextMessage> newTextMessages;
        QMap<qint64, TextMessage> oldTextMessages;

        // Each entry takes one of three paths: an unknown id is created; the same ids are updated
        // in place; changed ids are deleted, recreated and reported as created.
        for (const TextMessage &textMessage : textMessages) {
            const qint64 textMessageId = textMessage.textMessageId();
            // Looked up per entry, so earlier entries of the same batch are already stored.
            // Example: two entries with the new id 5 give a create and then an update, and id 5
            // appears in both events.
            TextMessage storedTextMessage = findTextMessageByTextMessageId(textMessageId);
            if (storedTextMessage.isNull()) {
                if (doCreateTextMessage(textMessage)) {
                    createdTextMessages.insert(textMessageId, textMessage);
                }
            } else if (textMessage.hasSameIds(storedTextMessage)) {
                if (doUpdateTextMessage(textMessage, &storedTextMessage)) {
                    newTextMessages.insert(textMessageId, textMessage);
                    oldTextMessages.insert(textMessageId, storedTextMessage);
                }
            } else if (replaceWithChangedIds(textMessage)) {
                createdTextMessages.insert(textMessageId, textMessage);
            }
        }

        // A batch emits at most one created and one updated event, each only when its map is not
        // empty.
        if (!createdTextMessages.isEmpty()) {
            emit engineEvent(TextMessagesCreatedEngineEvent(toTextMessageSet(createdTextMessages), false));
        }
        if (!newTextMessages.isEmpty()) {
            emit engineEvent(
                TextMessagesUpdatedEngineEvent(toTextMessageSet(newTextMessages), toTextMessageSet(oldTextMessages)));
        }
    });
}

void TextMessageEngineImpl::deleteTextMessage(qint64 textMessageId)
{
    EngineOperationScope::run(m_storage, [&] {
        // A nested call that reaches an id whose deletion is still running is refused, so the same
        // message is not deleted twice.
        if (m_textMessageIdsBeingDeleted.contains(textMessageId)) {
            engineCritical() << "TextMessage deletion already in progress, textMessageId=" << textMessageId;
            EngineRefusalWatch::hear(
                QStringLiteral("TextMessage deletion already in progress, textMessageId=%1.").arg(textMessageId));
            return;
        }
        TextMessageDao *textMessageDao = m_storage->textMessageDao();
        const TextMessage textMessage = textMessageDao->findTextMessageByTextMessageId(textMessageId);
        if (textMessage.isNull()) {
            engineRequestRefusal(EngineError::textMessageNotFound(textMessageId));
            return;
        }
        const DeletionInProgress deletionInProgress(&m_textMessageIdsBeingDeleted, textMessageId);

        // Only a top-level message has a discussion; its discussion messages go
        // first, each through the interface with its own attachments and event.
        if (!textMessage.isInDiscussion()) {
            const DiscussionChart discussionChart = textMessageDao->discussionChartByRoomId(textMessage.roomId());
            if (discussionChart.hasChildren(textMessageId)) {
                const FlatSet<qint64> childTextMessageIds = discussionChart.childTextMessageIds(textMessageId);
                for (const qint64 childTextMessageId : childTextMessageIds.values()) {
                    // Each child runs through deleteTextMessage in its own scope, with its own
                    // attachments and its own deleted event.
                    deleteTextMessage(childTextMessageId);
                }
            }
        }

        const AttachmentSet attachments = m_storage->attachmentDao()->selectAttachmentsByTextMessageId(textMessageId);
        for (const Attachment &attachment : attachments) {
            // Each attachment goes through the attachment engine rather than a bulk DAO delete.
            m_engine->attachmentEngine()->deleteAttachment(attachment.attachmentId());
        }

        // The row goes last, after everything that refers to it. The event carries the message as
        // it was read before the deletion.
        textMessageDao->deleteTextMessageByTextMessageId(textMessageId);
        emit engineEvent(TextMessageDeletedEngineEvent(textMessage));
    });
}

void TextMessageEngineImpl::deleteTextMessagesByUserId(qint64 userId)
{
    EngineOperationScope::run(m_storage, [&] {
        // Each id goes through deleteTextMessage, so discussions and attachments follow. A
        // discussion message already removed with its top-level message is then handled as not
        // found.
        const FlatSet<qint64> textMessageIds = m_storage->textMessageDao()->selectTextMessageIdsByUserId(userId);
        for (const qint64 textMessageId : textMessageIds.values()) {
            deleteTextMessage(textMessageId);
        }
    });
}

void TextMessageEngineImpl::deleteTextMessagesByRoomId(qint64 roomId)
{
    EngineOperationScope::run(m_storage, [&] {
        // The map's keys are the room's message ids; each one is deleted through
        // deleteTextMessage.
        const EntityIdToLastModifiedMap map = m_storage->textMessageDao()->textMessageIdToLastModifiedMap(roomId);
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            deleteTextMessage(it.key());
        }
    });
}

void TextMessageEngineImpl::deleteTextMessagesByRoomIdAndTextMessageIdRange(qint64 roomId,
                                                                            const EntityIdRange &textMessageIdRange)
{
    EngineOperationScope::run(m_storage, [&] {
        // Only ids of the room inside textMessageIdRange are deleted.
        const EntityIdToLastModifiedMap map =
            m_storage->textMessageDao()->textMessageIdToLastModifiedMap(roomId, textMessageIdRange);
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            deleteTextMessage(it.key());
        }
    });
}

bool TextMessageEngineImpl::isAcceptableNewTextMessage(const TextMessage &textMessage, bool checkIdIsFree)
{
    TextMessageDao *textMessageDao = m_storage->textMessageDao();
    const qint64 textMessageId = textMessage.textMessageId();
    // checkIdIsFree is false when the caller is replacing the message with this id, which still
    // exists when the check runs.
    if (checkIdIsFree && !textMessageDao->findTextMessageByTextMessageId(textMessageId).isNull()) {
        engineRefusal(EngineError::textMessageAlreadyExists(textMessageId));
        return false;
    }
    if (m_storage->userDao()->findUserByUserId(textMessage.userId()).isNull()) {
        engineRequestRefusal(EngineError::userNotFound(textMessage.userId()));
        return false;
    }
    if (m_storage->roomDao()->findRoomByRoomId(textMessage.roomId()).isNull()) {
        engineRequestRefusal(EngineError::roomNotFound(textMessage.roomId()));
        return false;
    }

    // A discussion hangs under a top-level message of its own room. Anything
    // else would give the discussion charts, and the deletions that follow
    // them, a shape they cannot handle. The parent is the client's choice:
    // a wrong one is its mistake, logged as a warning.
    const qint64 parentTextMessageId = textMessage.parentTextMessageId();
    // A parent id of 0 marks a top-level message, which needs no further checks.
    if (parentTextMessageId == 0) {
        return true;
    }
    // Example: message 42 with parent 42 is refused here, before any parent lookup.
    if (parentTextMessageId == textMessageId) {
        engineWarning() << "TextMessage cannot be its own parent, textMessageId=" << textMessageId;
        EngineRefusalWatch::hear(QStringLiteral("TextMessage cannot be its own parent, textMessageId=%1.").arg(textMessageId));
        return false;
    }
    const TextMessage parentTextMessage = textMessageDao->findTextMessageByTextMessageId(parentTextMessageId);
    if (parentTextMessage.isNull()) {
        engineWarning() << "Parent TextMessage not found by parentTextMessageId=" << parentTextMessageId;
        EngineRefusalWatch::hear(EngineError::textMessageNotFound(parentTextMessageId));
        return false;
    }
    // A parent that is itself in a discussion is refused, which keeps the tree two levels deep.
    if (parentTextMessage.isInDiscussion()) {
        engineRequestRefusal(EngineError::topLevelTextMessageExpected(parentTextMessageId));
        return false;
    }
    if (parentTextMessage.roomId() != textMessage.roomId()) {
        engineWarning() << "Parent TextMessage is in another room, parentTextMessageId=" << parentTextMessageId;
        EngineRefusalWatch::hear(
            QStringLiteral("Parent TextMessage is in another room, parentTextMessageId=%1.").arg(parentTextMessageId));
        return false;
    }
    return true;
}

bool TextMessageEngineImpl::doCreateTextMessage(const TextMessage &textMessage)
{
    if (!isAcceptableNewTextMessage(textMessage, true)) {
        return false;
    }
    // A plain insert, not insert-or-replace: the id was checked as free just above.
    m_storage->textMessageDao()->insertTextMessage(textMessage);
    return true;
}

bool TextMessageEngineImpl::doUpdateTextMessage(const TextMessage &newTextMessage, TextMessage *oldTextMessage)
{
    const TextMessage storedTextMessage =
        m_storage->textMessageDao()->findTextMessageByTextMessageId(newTextMessage.textMessageId());
    if (storedTextMessage.isNull()) {
        engineRequestRefusal(EngineError::textMessageNotFound(newTextMessage.textMessageId()));
        return false;
    }

    // Same ids means an in-place update. Only the user and the room are checked here, not the
    // parent.
    if (newTextMessage.hasSameIds(storedTextMessage)) {
        if (m_storage->userDao()->findUserByUserId(newTextMessage.userId()).isNull()) {
            engineRequestRefusal(EngineError::userNotFound(newTextMessage.userId()));
            return false;
        }
        if (m_storage->roomDao()->findRoomByRoomId(newTextMessage.roomId()).isNull()) {
            engineRequestRefusal(EngineError::roomNotFound(newTextMessage.roomId()));
            return false;
        }
        // The caller brings every time stamp.
        m_storage->textMessageDao()->updateTextMessage(newTextMessage);
        *oldTextMessage = storedTextMessage;
        return true;
    }

    engineWarning() << "TextMessage database keys or parent changed";
    // With changed ids the message is deleted and recreated. The stored message is still handed
    // back, so the caller reports an update.
    if (!replaceWithChangedIds(newTextMessage)) {
        return false;
    }
    *oldTextMessage = storedTextMessage;
    return true;
}

bool TextMessageEngineImpl::replaceWithChangedIds(const TextMessage &newTextMessage)
{
    // Checked before the stored message and its discussion are deleted, so
    // that a refused change loses nothing.
    if (!isAcceptableNewTextMessage(newTextMessage, false)) {
        return false;
    }
    // The delete removes the stored message, its discussion and its attachments, each with its own
    // event. The create then runs the checks again, this time with checkIdIsFree set, now that the
    // id is free.
    deleteTextMessage(newTextMessage.textMessageId());
    return doCreateTextMessage(newTextMessage);
}

} // namespace engine_impl
