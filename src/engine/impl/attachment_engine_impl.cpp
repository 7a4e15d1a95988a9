/*
 * Implements the attachment engine over the storage's DAOs. Every write runs inside
 * EngineOperationScope::run and checks its preconditions against stored rows first. A failed check
 * is refused, either with a log and EngineRefusalWatch::hear or with engineRequestRefusal.
 * Otherwise the method writes through the attachment DAO and emits the matching created, updated
 * or deleted event. Writes call one another (updateAttachment may delete and re-create,
 * setAttachmentState goes through updateAttachment, the bulk methods loop over the single ones),
 * so scopes nest, while reads go straight to the DAO.
 */
#include "engine/impl/attachment_engine_impl.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/events/attachment_created_engine_event.h"
#include "engine/events/attachment_deleted_engine_event.h"
#include "engine/events/attachment_updated_engine_event.h"
#include "engine/impl/engine_log.h"
#include "engine/impl/engine_operation_scope.h"
#include "persistent_data_entities/attachment/attachment_set.h"
#include "persistent_data_entities/entity_ids/entity_id_range.h"
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"
#include "persistent_data_entities/entity_ids/entity_page_list.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "storage/storage_interface/dao/attachment_dao.h"
#include "storage/storage_interface/dao/attachment_download_task_dao.h"
#include "storage/storage_interface/dao/attachment_upload_task_dao.h"
#include "storage/storage_interface/dao/text_message_dao.h"
#include "storage/storage_interface/storage.h"

#include <QtCore/QDateTime>

namespace engine_impl {

// storage is not owned and is not freed by the default destructor; engine goes both to the
// AttachmentEngine base and into m_engine.
AttachmentEngineImpl::AttachmentEngineImpl(Storage *storage, Engine *engine)
    : AttachmentEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{
}

AttachmentEngineImpl::~AttachmentEngineImpl() = default;

// Inserts an attachment that already has its id. A stored id is refused at critical level before
// anything else; then the text message must be stored and in the attachment's room. Any refusal
// leaves no row and emits no event.
void AttachmentEngineImpl::createAttachment(const Attachment &attachment)
{
    EngineOperationScope::run(m_storage, [&] {
        if (!m_storage->attachmentDao()->findAttachmentByAttachmentId(attachment.attachmentId()).isNull()) {
            engineCritical() << "Attachment already exists with attachmentId=" << attachment.attachmentId();
            EngineRefusalWatch::hear(
                QStringLiteral("Attachment already exists with attachmentId=%1.").arg(attachment.attachmentId()));
            return;
        }
        if (!belongsToStoredTextMessage(attachment)) {
            return;
        }
        m_storage->attachmentDao()->insertAttachment(attachment);
        emit engineEvent(AttachmentCreatedEngineEvent(attachment));
    });
}

// Creates a fresh attachment for a stored text message. The id comes from nextAttachmentId and the
// room from the message, and the state is Initial with an empty checksum and default properties.
// An unknown message returns a null Attachment after a warning.
Attachment AttachmentEngineImpl::createNewAttachment(qint64 textMessageId, const QString &fileName, qint64 fileSize)
{
    return EngineOperationScope::run(m_storage, [&] {
        const TextMessage textMessage = m_storage->textMessageDao()->findTextMessageByTextMessageId(textMessageId);
        if (textMessage.isNull()) {
            engineWarning() << "TextMessage not found by textMessageId=" << textMessageId;
            EngineRefusalWatch::hear(EngineError::textMessageNotFound(textMessageId));
            return Attachment();
        }
        // One reading of the clock for both times, so a new attachment's created and modified
        // millis are equal.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // No room check is needed here, because the room is copied from the text message itself.
        const Attachment attachment(m_storage->attachmentDao()->nextAttachmentId(), textMessageId, textMessage.roomId(),
                                    AttachmentState::Initial, fileName, fileSize, QByteArray(), AttachmentProperties(),
                                    now, now);
        m_storage->attachmentDao()->insertAttachment(attachment);
        emit engineEvent(AttachmentCreatedEngineEvent(attachment));
        return attachment;
    });
}

// Replaces a stored attachment; an unknown id is refused with a warning. The in-place branch emits
// one updated event carrying the new and the stored record; the other branch emits a deleted and
// then a created event instead.
void AttachmentEngineImpl::updateAttachment(const Attachment &attachment)
{
    EngineOperationScope::run(m_storage, [&] {
        const Attachment storedAttachment =
            m_storage->attachmentDao()->findAttachmentByAttachmentId(attachment.attachmentId());
        if (storedAttachment.isNull()) {
            engineWarning() << "Attachment not found by attachmentId=" << attachment.attachmentId();
            EngineRefusalWatch::hear(EngineError::attachmentNotFound(attachment.attachmentId()));
            return;
        }
        if (attachment.hasSameIds(storedAttachment)) {
            // The caller brings the modification time.
            m_storage->attachmentDao()->updateAttachment(attachment);
            emit engineEvent(AttachmentUpdatedEngineEvent(attachment, storedAttachment));
            return;
        }
        // Another text message or room: the new record is checked before the
        // stored one goes, so that a refused move loses nothing.
        if (!belongsToStoredTextMessage(attachment)) {
            return;
        }
        // Delete comes before create because createAttachment refuses an id that is still stored;
        // the deletion also drops the attachment's upload and download task rows.
        deleteAttachment(attachment.attachmentId());
        createAttachment(attachment);
    });
}

// Changes only the state, with a fresh modification time, and keeps every other field of the
// stored record. An unknown id is refused; a state equal to the stored one logs at debug level and
// emits nothing.
void AttachmentEngineImpl::setAttachmentState(qint64 attachmentId, const AttachmentState &attachmentState)
{
    EngineOperationScope::run(m_storage, [&] {
        const Attachment storedAttachment = findAttachmentByAttachmentId(attachmentId);
        if (storedAttachment.isNull()) {
            engineWarning() << "Attachment not found by attachmentId=" << attachmentId;
            EngineRefusalWatch::hear(EngineError::attachmentNotFound(attachmentId));
            return;
        }
        if (attachmentState == storedAttachment.attachmentState()) {
            engineDebug() << "Nothing to do";
            return;
        }
        // The text message and room ids are copied from the stored record, so the record passed on
        // keeps the attachment where it is.
        const Attachment changedAttachment(storedAttachment.attachmentId(), storedAttachment.textMessageId(),
                                           storedAttachment.roomId(), attachmentState, storedAttachment.fileName(),
                                           storedAttachment.fileSize(), storedAttachment.fileChecksum(),
                                           storedAttachment.properties(), storedAttachment.createdUtcMillis(),
                                           QDateTime::currentMSecsSinceEpoch());
        updateAttachment(changedAttachment);
    });
}

// Each entry is created when its id is not stored and updated otherwise, in list order. An id
// listed twice is created by its first entry and updated by the second, if the first was accepted.
void AttachmentEngineImpl::createOrUpdateAttachments(const QList<Attachment> &attachments)
{
    EngineOperationScope::run(m_storage, [&] {
        for (const Attachment &attachment : attachments) {
            if (findAttachmentByAttachmentId(attachment.attachmentId()).isNull()) {
                createAttachment(attachment);
            } else {
                updateAttachment(attachment);
            }
        }
    });
}

// Deletes one attachment with its task rows and emits the deleted event. The text message and room
// ids in the event come from the record read before the delete, since the row is gone by the time
// the event is built.
void AttachmentEngineImpl::deleteAttachment(qint64 attachmentId)
{
    EngineOperationScope::run(m_storage, [&] {
        const Attachment storedAttachment = m_storage->attachmentDao()->findAttachmentByAttachmentId(attachmentId);
        if (storedAttachment.isNull()) {
            engineWarning() << "Attachment not found by attachmentId=" << attachmentId;
            EngineRefusalWatch::hear(EngineError::attachmentNotFound(attachmentId));
            return;
        }
        // The task rows refer to the attachment and go first, whether or not
        // there are any.
        m_storage->attachmentUploadTaskDao()->deleteTaskByAttachmentId(attachmentId);
        m_storage->attachmentDownloadTaskDao()->deleteTaskByAttachmentId(attachmentId);
        m_storage->attachmentDao()->deleteAttachmentByAttachmentId(attachmentId);
        emit engineEvent(
            AttachmentDeletedEngineEvent(attachmentId, storedAttachment.textMessageId(), storedAttachment.roomId()));
    });
}

void AttachmentEngineImpl::deleteAttachmentsByRoomIdAndAttachmentIdRange(qint64 roomId, const EntityIdRange &range)
{
    EngineOperationScope::run(m_storage, [&] {
        // The map is read once before the deletions, so removing rows does not change what the
        // loop visits. Each id then goes through deleteAttachment, with its own task clean-up and
        // event, and an empty map deletes nothing.
        const EntityIdToLastModifiedMap map = m_storage->attachmentDao()->attachmentIdToLastModifiedMap(roomId, range);
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            deleteAttachment(it.key());
        }
    });
}

// Moves an attachment to a stored text message, taking the room from that message, and updates the
// row in place. Unlike the move in updateAttachment there is no delete and create, so task rows
// stay and one updated event is emitted with the old record.
void AttachmentEngineImpl::moveAttachmentToAnotherTextMessage(qint64 attachmentId, qint64 textMessageId)
{
    EngineOperationScope::run(m_storage, [&] {
        const Attachment storedAttachment = m_storage->attachmentDao()->findAttachmentByAttachmentId(attachmentId);
        if (storedAttachment.isNull()) {
            // Refusals here go through engineRequestRefusal, not the warning and
            // EngineRefusalWatch pair used by the other writes.
            engineRequestRefusal(EngineError::attachmentNotFound(attachmentId));
            return;
        }
        const TextMessage textMessage = m_storage->textMessageDao()->findTextMessageByTextMessageId(textMessageId);
        if (textMessage.isNull()) {
            engineRequestRefusal(EngineError::textMessageNotFound(textMessageId));
            return;
        }
        // State, file fields, properties and creation time carry over; only the text message, the
        // room and the modification time change.
        const Attachment movedAttachment(storedAttachment.attachmentId(), textMessage.textMessageId(),
                                         textMessage.roomId(), storedAttachment.attachmentState(),
                                         storedAttachment.fileName(), storedAttachment.fileSize(),
                                         storedAttachment.fileChecksum(), storedAttachment.properties(),
                                         storedAttachment.createdUtcMillis(), QDateTime::currentMSecsSinceEpoch());
        m_storage->attachmentDao()->updateAttachment(movedAttachment);
        emit engineEvent(AttachmentUpdatedEngineEvent(movedAttachment, storedAttachment));
    });
}

// The reads below go straight to the DAO, without an operation scope.
Attachment AttachmentEngineImpl::findAttachmentByAttachmentId(qint64 attachmentId)
{
    return m_storage->attachmentDao()->findAttachmentByAttachmentId(attachmentId);
}

AttachmentSet AttachmentEngineImpl::selectAttachmentsByTextMessageId(qint64 textMessageId)
{
    return m_storage->attachmentDao()->selectAttachmentsByTextMessageId(textMessageId);
}

AttachmentSet AttachmentEngineImpl::selectAttachmentsByAttachmentIds(const FlatSet<qint64> &attachmentIds)
{
    return m_storage->attachmentDao()->selectAttachmentsByAttachmentIds(attachmentIds);
}

EntityPageList AttachmentEngineImpl::attachmentPages(qint64 roomId, int attachmentsPerPage)
{
    return EntityPageList::fromEntityIdToLastModifiedMap(
        m_storage->attachmentDao()->attachmentIdToLastModifiedMap(roomId), attachmentsPerPage);
}

QByteArray AttachmentEngineImpl::attachmentSummaryChecksum(qint64 roomId, int attachmentsPerPage)
{
    return m_storage->attachmentDao()->attachmentSummaryChecksum(roomId, attachmentsPerPage);
}

EntityIdToLastModifiedMap AttachmentEngineImpl::attachmentIdToLastModifiedMap(qint64 roomId, const EntityIdRange &range)
{
    return m_storage->attachmentDao()->attachmentIdToLastModifiedMap(roomId, range);
}

EntityIdToLastModifiedMap AttachmentEngineImpl::attachmentIdToLastModifiedMap(qint64 roomId)
{
    return m_storage->attachmentDao()->attachmentIdToLastModifiedMap(roomId);
}

qint64 AttachmentEngineImpl::attachmentCount()
{
    return m_storage->attachmentDao()->attachmentCount();
}

// Checks that the attachment's text message is stored and lies in the attachment's own room. A
// missing message is refused through engineRequestRefusal, and a room mismatch is logged at
// critical level and heard by EngineRefusalWatch. Example: an attachment in room 4 that names a
// message of room 7 returns false.
bool AttachmentEngineImpl::belongsToStoredTextMessage(const Attachment &attachment)
{
    const TextMessage textMessage =
        m_storage->textMessageDao()->findTextMessageByTextMessageId(attachment.textMessageId());
    if (textMessage.isNull()) {
        engineRequestRefusal(EngineError::textMessageNotFound(attachment.textMessageId()));
        return false;
    }
    if (textMessage.roomId() != attachment.roomId()) {
        engineCritical() << "attachment.roomId() != textMessage.roomId()";
        EngineRefusalWatch::hear(QStringLiteral("The attachment's room is not the room of its text message."));
        return false;
    }
    return true;
}

} // namespace engine_impl
