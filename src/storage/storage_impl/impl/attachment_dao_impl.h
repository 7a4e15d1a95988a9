#pragma once

#include "storage/storage_interface/dao/attachment_dao.h"

class SQLiteStatement;

namespace storage_impl {

class DaoImplNeeds;

// The table ATTACHMENT over SQLite: one row per file attached to a text
// message, and the per-room id-to-last-modified maps and summary checksum
// with which clients synchronise their attachments.
//
// Foreign keys point at TEXT_MESSAGE and ROOM and have no ON DELETE action;
// the DAO never cascades: callers delete the transfer task rows before the
// attachment, and attachments before their text message and their room.
class AttachmentDaoImpl : public AttachmentDao
{
public:
    // Creates the table and its two indexes (TEXT_MESSAGE_ID, ROOM_ID) when
    // missing. daoImplNeeds: not owned, must outlive the DAO. Throws StorageException.
    explicit AttachmentDaoImpl(DaoImplNeeds *daoImplNeeds);
    ~AttachmentDaoImpl() override;

    AttachmentDaoImpl(const AttachmentDaoImpl &) = delete;
    AttachmentDaoImpl &operator=(const AttachmentDaoImpl &) = delete;

    qint64 nextAttachmentId() override;
    // A plain INSERT: an existing id fails, as does a text message or room
    // without its row.
    void insertAttachment(const Attachment &attachment) override;
    // Overwrites every column but the id, the creation time included. A
    // missing id changes nothing and is no error.
    void updateAttachment(const Attachment &attachment) override;
    void deleteAttachmentByAttachmentId(qint64 attachmentId) override;
    void deleteAttachmentsByRoomId(qint64 roomId) override;
    // The null Attachment when there is no row.
    Attachment findAttachmentByAttachmentId(qint64 attachmentId) override;
    AttachmentSet selectAttachmentsByTextMessageId(qint64 textMessageId) override;
    // Ids without a row are missing from the result; an empty set gives an
    // empty result.
    AttachmentSet selectAttachmentsByAttachmentIds(const FlatSet<qint64> &attachmentIds) override;
    // The room's attachments whose ids lie in the range, both ends inclusive;
    // the range's null flag is not consulted.
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId, const EntityIdRange &range) override;
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId) override;
    // The attachments of every text message the user wrote, in any room.
    FlatSet<qint64> attachmentIdsByUserId(qint64 userId) override;
    void deleteAttachmentsByTextMessageId(qint64 textMessageId) override;
    void deleteAttachmentsByUserId(qint64 userId) override;
    // SHA-1 over the page checksums of the room's id-to-last-modified map cut
    // into pages of attachmentsPerPage entries (one entry per page for 1 or
    // less); 20 bytes, the SHA-1 of nothing for a room without attachments.
    QByteArray attachmentSummaryChecksum(qint64 roomId, int attachmentsPerPage) override;
    qint64 attachmentCount() override;

private:
    // The row of a "SELECT *" statement, columns in table order.
    static Attachment fromRow(const SQLiteStatement *statement);

    DaoImplNeeds *m_daoImplNeeds;
};

} // namespace storage_impl
