#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

class Attachment;
class AttachmentSet;
class AttachmentState;
class EntityIdRange;
class EntityIdToLastModifiedMap;
class EntityPageList;

// The records of text-message attachments (never their files): creation,
// state changes, moves to another text message, deletion with their task
// rows, and the lookups and synchronisation data. Reached through
// Engine::attachmentEngine; its changes reach listeners through
// Engine::engineEvent. Main thread only.
class AttachmentEngine : public QObject
{
public:
    explicit AttachmentEngine(QObject *parent);
    ~AttachmentEngine() override;

    // Stores a complete record; AttachmentCreatedEngineEvent.
    virtual void createAttachment(const Attachment &attachment) = 0;
    // Builds and stores a new record, created and modified now, for a stored
    // text message; returns it, or the null attachment when refused.
    virtual Attachment createNewAttachment(qint64 textMessageId, const QString &fileName, qint64 fileSize) = 0;
    // Replaces a stored record; AttachmentUpdatedEngineEvent.
    virtual void updateAttachment(const Attachment &attachment) = 0;
    // Changes the state and the modification time.
    virtual void setAttachmentState(qint64 attachmentId, const AttachmentState &attachmentState) = 0;
    // Creates the unknown records and replaces the known ones, one event each.
    virtual void createOrUpdateAttachments(const QList<Attachment> &attachments) = 0;
    // Deletes the record with its task rows; AttachmentDeletedEngineEvent.
    virtual void deleteAttachment(qint64 attachmentId) = 0;
    virtual void deleteAttachmentsByRoomIdAndAttachmentIdRange(qint64 roomId, const EntityIdRange &range) = 0;
    // Re-attaches the record to another text message; AttachmentUpdatedEngineEvent.
    virtual void moveAttachmentToAnotherTextMessage(qint64 attachmentId, qint64 textMessageId) = 0;
    // The null attachment when absent.
    virtual Attachment findAttachmentByAttachmentId(qint64 attachmentId) = 0;
    virtual AttachmentSet selectAttachmentsByTextMessageId(qint64 textMessageId) = 0;
    virtual AttachmentSet selectAttachmentsByAttachmentIds(const FlatSet<qint64> &attachmentIds) = 0;
    virtual EntityPageList attachmentPages(qint64 roomId, int attachmentsPerPage) = 0;
    virtual QByteArray attachmentSummaryChecksum(qint64 roomId, int attachmentsPerPage) = 0;
    virtual EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId, const EntityIdRange &range) = 0;
    virtual EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId) = 0;
    virtual qint64 attachmentCount() = 0;
};
