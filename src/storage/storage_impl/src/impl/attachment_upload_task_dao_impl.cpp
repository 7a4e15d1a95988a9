/*
 * Keeps attachment upload tasks in the SQLite table ATTACHMENT_UPLOAD_TASK, one row per attachment
 * id. Each operation takes a pooled prepared statement from DaoImplNeeds and arms a resetter, so
 * the statement is reset on every exit, throws included. It then binds, steps once or in a loop,
 * and turns any result other than the expected one into a logged StorageException through
 * logAndThrow. Rows become entities through fromRow.
 */
#include "storage/storage_impl/src/impl/attachment_upload_task_dao_impl.h"

#include "persistent_data_entities/src/attachment/attachment_upload_task.h"
#include "storage/storage_impl/src/impl/dao_impl_needs.h"
#include "storage/storage_impl/src/impl/storage_failure.h"
#include "storage/storage_impl/src/sqlite/sqlite_binder.h"
#include "storage/storage_impl/src/sqlite/sqlite_row_reader.h"
#include "storage/storage_impl/src/sqlite/sqlite_statement.h"
#include "storage/storage_impl/src/sqlite/sqlite_statement_resetter.h"

#include <QtCore/QByteArray>

namespace storage_impl {

AttachmentUploadTaskDaoImpl::AttachmentUploadTaskDaoImpl(DaoImplNeeds *daoImplNeeds)
    : m_daoImplNeeds(daoImplNeeds)
{
    // ATTACHMENT_ID INTEGER PRIMARY KEY makes the id the rowid, so a second task for one
    // attachment conflicts instead of adding a row; the foreign key is enforced only on a
    // connection with foreign_keys on.
    m_daoImplNeeds->execSqlQuery(QByteArrayLiteral(
        "CREATE TABLE IF NOT EXISTS ATTACHMENT_UPLOAD_TASK (ATTACHMENT_ID INTEGER PRIMARY KEY, FILE_PATH_NAME TEXT, "
        "STATE INTEGER NOT NULL, FOREIGN KEY (ATTACHMENT_ID) REFERENCES ATTACHMENT (ATTACHMENT_ID))"));
}

AttachmentUploadTaskDaoImpl::~AttachmentUploadTaskDaoImpl() = default;

void AttachmentUploadTaskDaoImpl::insertOrReplaceAttachmentUploadTask(const AttachmentUploadTask &task)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "INSERT OR REPLACE INTO ATTACHMENT_UPLOAD_TASK (ATTACHMENT_ID, FILE_PATH_NAME, STATE ) VALUES (?, ?, ?)");
    SQLiteStatementResetter resetter(statement);
    // A failed bind leaves the statement in error, so step() then returns Error without calling
    // SQLite and the one check after it covers the binds too; the state goes in as value() widened
    // to qint64.
    SQLiteBinder(statement) << task.attachmentId() << task.filePathName() << qint64(task.state().value());
    // Done is the only success for a write; a conflict on the primary key is resolved by the
    // REPLACE, while a missing ATTACHMENT row fails here.
    if (statement->step() != SQLiteStepResult::Done)
        logAndThrow("storage_impl::AttachmentUploadTaskDaoImpl::insertOrReplaceAttachmentUploadTask",
                    statement->code().errorText());
}

void AttachmentUploadTaskDaoImpl::deleteAttachmentUploadTaskByAttachmentId(qint64 attachmentId)
{
    SQLiteStatement *statement =
        m_daoImplNeeds->preparedStatement("DELETE FROM ATTACHMENT_UPLOAD_TASK WHERE ATTACHMENT_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << attachmentId;
    // Deleting an id that has no task still steps to Done and is not an error.
    if (statement->step() != SQLiteStepResult::Done)
        logAndThrow("storage_impl::AttachmentUploadTaskDaoImpl::deleteAttachmentUploadTaskByAttachmentId",
                    statement->code().errorText());
}

AttachmentUploadTask AttachmentUploadTaskDaoImpl::findAttachmentUploadTaskByAttachmentId(qint64 attachmentId)
{
    SQLiteStatement *statement =
        m_daoImplNeeds->preparedStatement("SELECT * FROM ATTACHMENT_UPLOAD_TASK WHERE ATTACHMENT_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << attachmentId;
    // Row gives the entity, Done gives a default-constructed task as the not-found value, and Busy
    // or Error throw.
    switch (statement->step()) {
    case SQLiteStepResult::Row:
        return fromRow(statement);
    case SQLiteStepResult::Done:
        return AttachmentUploadTask();
    default:
        logAndThrow("storage_impl::AttachmentUploadTaskDaoImpl::findAttachmentUploadTaskByAttachmentId",
                    statement->code().errorText());
    }
}

QList<AttachmentUploadTask> AttachmentUploadTaskDaoImpl::selectAllAttachmentUploadTasks()
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("SELECT * FROM ATTACHMENT_UPLOAD_TASK");
    SQLiteStatementResetter resetter(statement);
    QList<AttachmentUploadTask> tasks;
    // The loop stops at the first step that is not Row; Done leaves no error code, while Busy or
    // Error leave one.
    while (statement->step() == SQLiteStepResult::Row)
        tasks.append(fromRow(statement));
    // On a failure partway, the rows read so far are dropped with the exception.
    if (statement->code().isError())
        logAndThrow("storage_impl::AttachmentUploadTaskDaoImpl::selectAllAttachmentUploadTasks",
                    statement->code().errorText());
    return tasks;
}

AttachmentUploadTask AttachmentUploadTaskDaoImpl::fromRow(const SQLiteStatement *statement)
{
    qint64 attachmentId = 0;
    QString filePathName;
    int state = 0;
    // The reads follow the column order of the CREATE TABLE, since the query is SELECT *.
    SQLiteRowReader(statement) >> attachmentId >> filePathName >> state;
    // The stored number goes back through fromInt to the task state.
    return AttachmentUploadTask(attachmentId, filePathName, AttachmentUploadTaskState::fromInt(state));
}

} // namespace storage_impl
