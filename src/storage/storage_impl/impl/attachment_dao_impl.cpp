/*
 * Stores attachments in the SQLite ATTACHMENT table, which it creates along with its indexes on
 * construction. Most methods take a pooled prepared statement from DaoImplNeeds, bind parameters
 * with SQLiteBinder, step it, and keep an SQLiteStatementResetter for the rest of the scope.
 * selectAttachmentsByAttachmentIds instead prepares its own statement and finalizes it on exit.
 * Failures go through logAndThrow with the method's qualified name and the caller's source
 * location. New ids come from the shared entity id counter under EntityType::Attachment.
 */
#include "storage/storage_impl/impl/attachment_dao_impl.h"

#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/attachment/attachment_set.h"
#include "persistent_data_entities/entity_ids/entity_id_range.h"
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"
#include "persistent_data_entities/entity_ids/entity_id_util.h"
#include "persistent_data_entities/entity_ids/entity_page_list.h"
#include "storage/storage_impl/entity_type.h"
#include "storage/storage_impl/impl/dao_impl_needs.h"
#include "storage/storage_impl/impl/entity_id_counter_dao_impl.h"
#include "storage/storage_impl/impl/single_row_read.h"
#include "storage/storage_interface/impl/storage_failure.h"
#include "storage/storage_impl/sqlite/sqlite_binder.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"
#include "storage/storage_impl/sqlite/sqlite_row_reader.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"
#include "storage/storage_impl/sqlite/sqlite_statement_resetter.h"

#include <QtCore/QScopeGuard>

#include "storage/storage_interface/impl/source_location.h"

namespace storage_impl {

namespace {

// A write steps once and must give Done; changing no row is no error.
void stepWrite(SQLiteStatement *statement, const char *whereName,
               SourceLocation location = SourceLocation::current())
{
    // An unexpected Row result is treated as a failure here, just like an error code.
    if (statement->step() != SQLiteStepResult::Done)
        logAndThrow(whereName, statement->code().errorText(), location);
}

// After the row loop of a selection: a statement left in error fails the call.
void throwIfError(const SQLiteStatement *statement, const char *whereName,
                  SourceLocation location = SourceLocation::current())
{
    // A step loop ends on Done or on an error and cannot tell the two apart itself, so the code is
    // checked after it.
    if (statement->code().isError())
        logAndThrow(whereName, statement->code().errorText(), location);
}

void bindNonKeyColumns(SQLiteBinder &binder, const Attachment &attachment)
{
    // Binds TEXT_MESSAGE_ID through LAST_MODIFIED_UTC_MILLIS in the order that the INSERT lists
    // them after ATTACHMENT_ID and that the UPDATE lists them before its WHERE. Reordering either
    // SQL means reordering this. The state goes in as its value widened to qint64, and the
    // properties as their byte array.
    binder << attachment.textMessageId() << attachment.roomId() << qint64(attachment.attachmentState().value())
           << attachment.fileName() << attachment.fileSize() << attachment.fileChecksum()
           << attachment.properties().toByteArray() << attachment.createdUtcMillis()
           << attachment.lastModifiedUtcMillis();
}

// Reads (ATTACHMENT_ID, LAST_MODIFIED_UTC_MILLIS) rows into a map.
EntityIdToLastModifiedMap readIdToLastModifiedMap(SQLiteStatement *statement, const char *whereName,
                                                  SourceLocation location = SourceLocation::current())
{
    EntityIdToLastModifiedMap map;
    while (statement->step() == SQLiteStepResult::Row) {
        qint64 attachmentId = 0;
        qint64 lastModifiedUtcMillis = 0;
        // The reader takes columns in the order of the SELECT list: the id first, then the time.
        SQLiteRowReader(statement) >> attachmentId >> lastModifiedUtcMillis;
        // Rows come in ascending id order, so the end is the right hint.
        map.insert(map.cend(), attachmentId, lastModifiedUtcMillis);
    }
    // Passing the caller's location on makes the log name the DAO method rather than this helper.
    throwIfError(statement, whereName, location);
    return map;
}

} // namespace

AttachmentDaoImpl::AttachmentDaoImpl(DaoImplNeeds *daoImplNeeds)
    : m_daoImplNeeds(daoImplNeeds)
{
    // IF NOT EXISTS lets the constructor run against a database that already has the table. As an
    // INTEGER PRIMARY KEY, ATTACHMENT_ID is the rowid.
    m_daoImplNeeds->execSqlQuery(QByteArrayLiteral(
        "CREATE TABLE IF NOT EXISTS ATTACHMENT (ATTACHMENT_ID INTEGER PRIMARY KEY, TEXT_MESSAGE_ID INTEGER NOT NULL, "
        "ROOM_ID INTEGER NOT NULL, ATTACHMENT_STATE INTEGER NOT NULL, FILE_NAME TEXT, FILE_SIZE INTEGER NOT NULL, "
        "FILE_CHECKSUM BLOB, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, "
        "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, FOREIGN KEY (TEXT_MESSAGE_ID) REFERENCES TEXT_MESSAGE "
        "(TEXT_MESSAGE_ID), FOREIGN KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))"));
    // Asks for indexes on the two columns that the selections and deletions below filter by.
    m_daoImplNeeds->createIndexesIfNotExists(QStringLiteral("ATTACHMENT"),
                                      {QStringLiteral("TEXT_MESSAGE_ID"), QStringLiteral("ROOM_ID")});
}

AttachmentDaoImpl::~AttachmentDaoImpl() = default;

qint64 AttachmentDaoImpl::nextAttachmentId()
{
    return m_daoImplNeeds->entityIdCounterDao()->nextEntityId(EntityType::Attachment);
}

void AttachmentDaoImpl::insertAttachment(const Attachment &attachment)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "INSERT INTO ATTACHMENT (ATTACHMENT_ID, TEXT_MESSAGE_ID, ROOM_ID, ATTACHMENT_STATE, FILE_NAME, FILE_SIZE, "
        "FILE_CHECKSUM, PROPERTIES, CREATED_UTC_MILLIS, LAST_MODIFIED_UTC_MILLIS ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?)");
    // The resetter lives to the end of the scope, so it also covers the exception path out of
    // stepWrite.
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder binder(statement);
    // The id is bound first to match the leading ATTACHMENT_ID in the column list.
    binder << attachment.attachmentId();
    bindNonKeyColumns(binder, attachment);
    stepWrite(statement, "storage_impl::AttachmentDaoImpl::insertAttachment");
}

void AttachmentDaoImpl::updateAttachment(const Attachment &attachment)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "UPDATE ATTACHMENT SET TEXT_MESSAGE_ID = ?, ROOM_ID = ?, ATTACHMENT_STATE = ?, FILE_NAME = ?, FILE_SIZE = ?, "
        "FILE_CHECKSUM = ?, PROPERTIES = ?, CREATED_UTC_MILLIS = ?, LAST_MODIFIED_UTC_MILLIS = ? WHERE "
        "ATTACHMENT_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder binder(statement);
    bindNonKeyColumns(binder, attachment);
    // The id is bound last because it fills the WHERE placeholder.
    binder << attachment.attachmentId();
    stepWrite(statement, "storage_impl::AttachmentDaoImpl::updateAttachment");
}

void AttachmentDaoImpl::deleteAttachmentByAttachmentId(qint64 attachmentId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("DELETE FROM ATTACHMENT WHERE ATTACHMENT_ID = ?");
    SQLiteStatementResetter resetter(statement);
    // An id with no row still steps to Done and does not throw.
    SQLiteBinder(statement) << attachmentId;
    stepWrite(statement, "storage_impl::AttachmentDaoImpl::deleteAttachmentByAttachmentId");
}

void AttachmentDaoImpl::deleteAttachmentsByRoomId(qint64 roomId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("DELETE FROM ATTACHMENT WHERE ROOM_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << roomId;
    stepWrite(statement, "storage_impl::AttachmentDaoImpl::deleteAttachmentsByRoomId");
}

Attachment AttachmentDaoImpl::findAttachmentByAttachmentId(qint64 attachmentId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("SELECT * FROM ATTACHMENT WHERE ATTACHMENT_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << attachmentId;
    // readSingleRow turns the row into an Attachment through fromRow.
    return readSingleRow<Attachment>(statement, &fromRow,
                                     "storage_impl::AttachmentDaoImpl::findAttachmentByAttachmentId");
}

AttachmentSet AttachmentDaoImpl::selectAttachmentsByTextMessageId(qint64 textMessageId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT * FROM ATTACHMENT WHERE TEXT_MESSAGE_ID = ? ORDER BY ATTACHMENT_ID ASC");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << textMessageId;
    AttachmentSet attachments;
    // ORDER BY ATTACHMENT_ID hands the rows to the set in ascending id.
    while (statement->step() == SQLiteStepResult::Row)
        attachments.insert(fromRow(statement));
    throwIfError(statement, "storage_impl::AttachmentDaoImpl::selectAttachmentsByTextMessageId");
    return attachments;
}

AttachmentSet AttachmentDaoImpl::selectAttachmentsByAttachmentIds(const FlatSet<qint64> &attachmentIds)
{
    // The id list changes from call to call: a one-off statement, not pooled.
    const QByteArray sql = "SELECT * FROM ATTACHMENT WHERE ATTACHMENT_ID IN ("
        + joinEntityIds(attachmentIds, 10).toUtf8() + ") ORDER BY ATTACHMENT_ID ASC";
    SQLiteStatement statement = m_daoImplNeeds->database()->prepare(sql);
    // The guard finalizes this one-off statement on every exit, including the throw below.
    const auto finalizer = qScopeGuard([&statement] { statement.finalize(); });
    AttachmentSet attachments;
    while (statement.step() == SQLiteStepResult::Row)
        attachments.insert(fromRow(&statement));
    // A failed preparation leaves its code on the statement and ends up here too.
    throwIfError(&statement, "storage_impl::AttachmentDaoImpl::selectAttachmentsByAttachmentIds");
    return attachments;
}

EntityIdToLastModifiedMap AttachmentDaoImpl::attachmentIdToLastModifiedMap(qint64 roomId, const EntityIdRange &range)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT ATTACHMENT_ID, LAST_MODIFIED_UTC_MILLIS FROM ATTACHMENT WHERE ROOM_ID = ? AND ? <= ATTACHMENT_ID AND "
        "ATTACHMENT_ID <= ?");
    SQLiteStatementResetter resetter(statement);
    // The three values fill the placeholders in order. Both bounds are inclusive, so the range 100
    // to 199 matches ids 100 and 199 as well.
    SQLiteBinder(statement) << roomId << range.firstEntityId() << range.lastEntityId();
    return readIdToLastModifiedMap(statement, "storage_impl::AttachmentDaoImpl::attachmentIdToLastModifiedMap");
}

EntityIdToLastModifiedMap AttachmentDaoImpl::attachmentIdToLastModifiedMap(qint64 roomId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT ATTACHMENT_ID, LAST_MODIFIED_UTC_MILLIS FROM ATTACHMENT WHERE ROOM_ID = ? ");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << roomId;
    return readIdToLastModifiedMap(statement, "storage_impl::AttachmentDaoImpl::attachmentIdToLastModifiedMap");
}

FlatSet<qint64> AttachmentDaoImpl::attachmentIdsByUserId(qint64 userId)
{
    // Selects attachments whose text message was written by the user, found through the subquery
    // on TEXT_MESSAGE.
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT ATTACHMENT_ID FROM ATTACHMENT WHERE TEXT_MESSAGE_ID IN(SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE "
        "WHERE USER_ID = ?) ORDER BY ATTACHMENT_ID ASC");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << userId;
    FlatSet<qint64> attachmentIds;
    while (statement->step() == SQLiteStepResult::Row) {
        qint64 attachmentId = 0;
        // Reads column 0, the only selected column, into the id.
        statement->columnInt64(0, attachmentId);
        attachmentIds.insert(attachmentId);
    }
    throwIfError(statement, "storage_impl::AttachmentDaoImpl::attachmentIdsByUserId");
    return attachmentIds;
}

void AttachmentDaoImpl::deleteAttachmentsByTextMessageId(qint64 textMessageId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("DELETE FROM ATTACHMENT WHERE TEXT_MESSAGE_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << textMessageId;
    // A text message with no attachments still gives Done.
    stepWrite(statement, "storage_impl::AttachmentDaoImpl::deleteAttachmentsByTextMessageId");
}

void AttachmentDaoImpl::deleteAttachmentsByUserId(qint64 userId)
{
    // This finds attachments through the user's TEXT_MESSAGE rows, so it must run before those
    // rows are deleted; afterwards the subquery matches nothing and the attachments stay.
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "DELETE FROM ATTACHMENT WHERE TEXT_MESSAGE_ID IN(SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE WHERE USER_ID = ?)");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << userId;
    stepWrite(statement, "storage_impl::AttachmentDaoImpl::deleteAttachmentsByUserId");
}

QByteArray AttachmentDaoImpl::attachmentSummaryChecksum(qint64 roomId, int attachmentsPerPage)
{
    // Through the interface, like every caller of the map.
    const EntityIdToLastModifiedMap map = attachmentIdToLastModifiedMap(roomId);
    // Builds an EntityPageList from the room's whole map, with attachmentsPerPage as the page
    // size, and returns that list's checksum.
    return EntityPageList::fromEntityIdToLastModifiedMap(map, attachmentsPerPage).checksum();
}

qint64 AttachmentDaoImpl::attachmentCount()
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("SELECT COUNT (*) FROM ATTACHMENT");
    SQLiteStatementResetter resetter(statement);
    qint64 count = 0;
    // COUNT gives one row when it succeeds; if the step fails instead, count stays 0 and
    // throwIfError reports the failure.
    if (statement->step() == SQLiteStepResult::Row)
        statement->columnInt64(0, count);
    throwIfError(statement, "storage_impl::AttachmentDaoImpl::attachmentCount");
    return count;
}

Attachment AttachmentDaoImpl::fromRow(const SQLiteStatement *statement)
{
    qint64 attachmentId = 0;
    qint64 textMessageId = 0;
    qint64 roomId = 0;
    int attachmentState = 0;
    QString fileName;
    qint64 fileSize = 0;
    QByteArray fileChecksum;
    QByteArray properties;
    qint64 createdUtcMillis = 0;
    qint64 lastModifiedUtcMillis = 0;
    // SELECT * returns columns in CREATE TABLE order, and the reads follow that order. A column
    // added anywhere but the end would shift every later read.
    SQLiteRowReader(statement) >> attachmentId >> textMessageId >> roomId >> attachmentState >> fileName >> fileSize
        >> fileChecksum >> properties >> createdUtcMillis >> lastModifiedUtcMillis;
    // fromInt and fromByteArray undo the conversions made when the state and the properties were
    // bound.
    return Attachment(attachmentId, textMessageId, roomId, AttachmentState::fromInt(attachmentState), fileName,
                      fileSize, fileChecksum, AttachmentProperties::fromByteArray(properties), createdUtcMillis,
                      lastModifiedUtcMillis);
}

} // namespace storage_impl
