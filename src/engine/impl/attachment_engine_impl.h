#pragma once

#include "engine/attachment_engine.h"

class Engine;
class EngineEvent;
class Storage;
class TextMessage;

namespace engine_impl {

// The attachment engine over the storage: records only, never files. Rule
// violations are logged and refused without a write or an event; a
// StorageException passes to the caller. Task rows of a deleted attachment
// are removed through their DAOs, without task events.
//
// An attachment belongs to a stored text message and carries that message's
// room. Moving a record to another text message or room by updateAttachment
// deletes the stored record and creates the new one; the new record is
// checked first, so a refused move leaves everything as it was.
class AttachmentEngineImpl : public AttachmentEngine
{
    Q_OBJECT

public:
    // storage: not owned, must outlive the engine. engine: the facade, also
    // the Qt parent.
    AttachmentEngineImpl(Storage *storage, Engine *engine);
    ~AttachmentEngineImpl() override;

    void createAttachment(const Attachment &attachment) override;
    // State Initial, no checksum, no thumbnail, created 0, last modified now.
    Attachment createNewAttachment(qint64 textMessageId, const QString &fileName, qint64 fileSize) override;
    void updateAttachment(const Attachment &attachment) override;
    void setAttachmentState(qint64 attachmentId, const AttachmentState &attachmentState) override;
    void createOrUpdateAttachments(const QList<Attachment> &attachments) override;
    void deleteAttachment(qint64 attachmentId) override;
    void deleteAttachmentsByRoomIdAndAttachmentIdRange(qint64 roomId, const EntityIdRange &range) override;
    // Also to a text message of another room; the record then moves there.
    void moveAttachmentToAnotherTextMessage(qint64 attachmentId, qint64 textMessageId) override;
    Attachment findAttachmentByAttachmentId(qint64 attachmentId) override;
    AttachmentSet selectAttachmentsByTextMessageId(qint64 textMessageId) override;
    AttachmentSet selectAttachmentsByAttachmentIds(const FlatSet<qint64> &attachmentIds) override;
    EntityPageList attachmentPages(qint64 roomId, int attachmentsPerPage) override;
    QByteArray attachmentSummaryChecksum(qint64 roomId, int attachmentsPerPage) override;
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId, const EntityIdRange &range) override;
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId) override;
    qint64 attachmentCount() override;

signals:
    void engineEvent(const EngineEvent &event);

private:
    // True when the record's text message is stored and lies in the record's
    // room; logs the failure otherwise (a missing message as a warning).
    bool belongsToStoredTextMessage(const Attachment &attachment);

    Storage *m_storage;
    // Kept with the common engine members; this engine calls no other.
    [[maybe_unused]] Engine *m_engine;
};

} // namespace engine_impl
