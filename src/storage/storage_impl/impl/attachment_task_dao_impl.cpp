/*
 * Implements the shared task DAO for both attachment task kinds: each kind supplies its table
 * name, task type and state type, and compile-time concatenation builds the kind's SQL texts and
 * failure names from them. Every operation takes a pooled prepared statement from DaoImplNeeds,
 * binds its parameters in placeholder order, steps it, and relies on a resetter to clear the
 * statement on every exit, including when the failure helper throws. The template bodies live only
 * here, so they are compiled for exactly the two kinds instantiated at the end.
 */
#include "storage/storage_impl/impl/attachment_task_dao_impl.h"

#include "persistent_data_entities/attachment/attachment_download_task.h"
#include "persistent_data_entities/attachment/attachment_upload_task.h"
#include "storage/storage_impl/impl/dao_impl_needs.h"
#include "storage/storage_interface/impl/storage_failure.h"
#include "storage/storage_impl/sqlite/sqlite_binder.h"
#include "storage/storage_impl/sqlite/sqlite_row_reader.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"
#include "storage/storage_impl/sqlite/sqlite_statement_resetter.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace storage_impl {

namespace {

// logAndThrow for the shared code: the log line names the operation by its
// where name, as the line of a kind's own class did.
[[noreturn]] void attachmentTaskDaoFailure(const char *whereName, const QString &what,
                                           SourceLocation location = SourceLocation::current())
{
    // The log line carries the caller's file and line and uses the where name as the function
    // name; the exception then carries the same name, text and location.
    QMessageLogger(location.file_name(), int(location.line()), whereName).critical() << what;
    throwStorageException(whereName, what, location);
}

} // namespace

template<typename Kind>
AttachmentTaskDaoImpl<Kind>::AttachmentTaskDaoImpl(DaoImplNeeds *daoImplNeeds)
    : m_daoImplNeeds(daoImplNeeds)
{
    // Static constexpr, so each kind builds its own CREATE text once, at compile time;
    // ATTACHMENT_ID as INTEGER PRIMARY KEY allows one task row per attachment.
    static constexpr auto kCreateSql = qtaux::concatLiterals(
        "CREATE TABLE IF NOT EXISTS ", Kind::table,
        " (ATTACHMENT_ID INTEGER PRIMARY KEY, FILE_PATH_NAME TEXT, "
        "STATE INTEGER NOT NULL, FOREIGN KEY (ATTACHMENT_ID) REFERENCES ATTACHMENT (ATTACHMENT_ID))");
    m_daoImplNeeds->execSqlQuery(QByteArray(kCreateSql.data()));
}

template<typename Kind>
AttachmentTaskDaoImpl<Kind>::~AttachmentTaskDaoImpl() = default;

template<typename Kind>
void AttachmentTaskDaoImpl<Kind>::insertOrReplaceTask(const Task &task)
{
    // ATTACHMENT_ID is the primary key, so OR REPLACE overwrites an attachment's existing task
    // instead of failing, which keeps at most one task per attachment.
    static constexpr auto kSql = qtaux::concatLiterals(
        "INSERT OR REPLACE INTO ", Kind::table, " (ATTACHMENT_ID, FILE_PATH_NAME, STATE ) VALUES (?, ?, ?)");
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(kSql.data());
    // Resets the pooled statement when the scope ends, so it can be reused even after
    // attachmentTaskDaoFailure has thrown.
    SQLiteStatementResetter resetter(statement);
    // Binds in placeholder order; the state is stored as its number, widened to qint64.
    SQLiteBinder(statement) << task.attachmentId() << task.filePathName() << qint64(task.state().value());
    if (statement->step() != SQLiteStepResult::Done)
        attachmentTaskDaoFailure(kInsertWhere.data(), statement->code().errorText());
}

template<typename Kind>
void AttachmentTaskDaoImpl<Kind>::deleteTaskByAttachmentId(qint64 attachmentId)
{
    static constexpr auto kSql = qtaux::concatLiterals("DELETE FROM ", Kind::table, " WHERE ATTACHMENT_ID = ?");
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(kSql.data());
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << attachmentId;
    // Deleting an id without a row still steps to Done, so it is no error.
    if (statement->step() != SQLiteStepResult::Done)
        attachmentTaskDaoFailure(kDeleteWhere.data(), statement->code().errorText());
}

template<typename Kind>
typename Kind::Task AttachmentTaskDaoImpl<Kind>::findTaskByAttachmentId(qint64 attachmentId)
{
    static constexpr auto kSql = qtaux::concatLiterals("SELECT * FROM ", Kind::table, " WHERE ATTACHMENT_ID = ?");
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(kSql.data());
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << attachmentId;
    // The id is the primary key, so one step decides: Row gives the task, Done the null Task,
    // anything else is a failure.
    switch (statement->step()) {
    case SQLiteStepResult::Row:
        return fromRow(statement);
    case SQLiteStepResult::Done:
        return Task();
    default:
        // attachmentTaskDaoFailure is [[noreturn]], which is why no return follows the switch.
        attachmentTaskDaoFailure(kFindWhere.data(), statement->code().errorText());
    }
}

template<typename Kind>
QList<typename Kind::Task> AttachmentTaskDaoImpl<Kind>::selectAllTasks()
{
    static constexpr auto kSql = qtaux::concatLiterals("SELECT * FROM ", Kind::table);
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(kSql.data());
    SQLiteStatementResetter resetter(statement);
    QList<Task> tasks;
    while (statement->step() == SQLiteStepResult::Row)
        tasks.append(fromRow(statement));
    // The loop stops at the first step that is not Row; the result code tells a normal end (Done)
    // from an error.
    if (statement->code().isError())
        attachmentTaskDaoFailure(kSelectAllWhere.data(), statement->code().errorText());
    return tasks;
}

template<typename Kind>
typename Kind::Task AttachmentTaskDaoImpl<Kind>::fromRow(const SQLiteStatement *statement)
{
    qint64 attachmentId = 0;
    QString filePathName;
    int state = 0;
    // Reads the columns in table order: ATTACHMENT_ID, FILE_PATH_NAME, STATE.
    SQLiteRowReader(statement) >> attachmentId >> filePathName >> state;
    // Kind::State::fromInt turns the stored number back into the kind's state.
    return Task(attachmentId, filePathName, Kind::State::fromInt(state));
}

// The explicit instantiations are the only definitions of the members, so a third kind would fail
// to link until it is added here.
template class AttachmentTaskDaoImpl<AttachmentUploadTaskKind>;
template class AttachmentTaskDaoImpl<AttachmentDownloadTaskKind>;

} // namespace storage_impl
