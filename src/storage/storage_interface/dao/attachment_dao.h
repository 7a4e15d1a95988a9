#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QByteArray>

class Attachment;
class AttachmentSet;
class EntityIdRange;
class EntityIdToLastModifiedMap;

// Attachments of text messages: table ATTACHMENT.
// Implemented over SQLite in storage_impl and by the storage cache. Every
// operation throws StorageException on a storage failure; lookups that find
// nothing return the null entity or an empty set.
class AttachmentDao
{
public:
    virtual ~AttachmentDao();

    virtual qint64 nextAttachmentId() = 0;
    virtual void insertAttachment(const Attachment &attachment) = 0;
    virtual void updateAttachment(const Attachment &attachment) = 0;
    virtual void deleteAttachmentByAttachmentId(qint64 attachmentId) = 0;
    virtual void deleteAttachmentsByRoomId(qint64 roomId) = 0;
    virtual Attachment findAttachmentByAttachmentId(qint64 attachmentId) = 0;
    virtual AttachmentSet selectAttachmentsByTextMessageId(qint64 textMessageId) = 0;
    virtual AttachmentSet selectAttachmentsByAttachmentIds(const FlatSet<qint64> &attachmentIds) = 0;
    virtual EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId, const EntityIdRange &range) = 0;
    virtual EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId) = 0;
    virtual FlatSet<qint64> attachmentIdsByUserId(qint64 userId) = 0;
    virtual void deleteAttachmentsByTextMessageId(qint64 textMessageId) = 0;
    virtual void deleteAttachmentsByUserId(qint64 userId) = 0;
    virtual QByteArray attachmentSummaryChecksum(qint64 roomId, int attachmentsPerPage) = 0;
    virtual qint64 attachmentCount() = 0;
};
