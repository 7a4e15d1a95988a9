#pragma once

#include "qtaux/qtaux_core/text/literal_concat.h"
#include "storage/storage_interface/dao/attachment_task_kinds.h"

class SQLiteStatement;

namespace storage_impl {

class DaoImplNeeds;

// The task DAO of one kind over its table (Kind::table, see
// attachment_task_kinds.h): at most one task per attachment, whose id must
// name an ATTACHMENT row. The state is stored as its number. Instantiated for
// the two kinds in attachment_task_dao_impl.cpp.
template<typename Kind>
class AttachmentTaskDaoImpl : public Kind::Dao
{
public:
    using Task = typename Kind::Task;

    // Creates the table when missing. Throws StorageException.
    explicit AttachmentTaskDaoImpl(DaoImplNeeds *daoImplNeeds);
    ~AttachmentTaskDaoImpl() override;

    AttachmentTaskDaoImpl(const AttachmentTaskDaoImpl &) = delete;
    AttachmentTaskDaoImpl &operator=(const AttachmentTaskDaoImpl &) = delete;

    void insertOrReplaceTask(const Task &task) override;
    void deleteTaskByAttachmentId(qint64 attachmentId) override;
    Task findTaskByAttachmentId(qint64 attachmentId) override;
    QList<Task> selectAllTasks() override;

private:
    // The names under which failures are reported: the operations' names from
    // before the two kinds shared this code, e.g.
    // "storage_impl::AttachmentUploadTaskDaoImpl::findAttachmentUploadTaskByAttachmentId".
    static constexpr auto kInsertWhere = qtaux::concatLiterals("storage_impl::", Kind::taskName,
                                                               "DaoImpl::insertOrReplace", Kind::taskName);
    static constexpr auto kDeleteWhere = qtaux::concatLiterals("storage_impl::", Kind::taskName, "DaoImpl::delete",
                                                               Kind::taskName, "ByAttachmentId");
    static constexpr auto kFindWhere = qtaux::concatLiterals("storage_impl::", Kind::taskName, "DaoImpl::find",
                                                             Kind::taskName, "ByAttachmentId");
    static constexpr auto kSelectAllWhere = qtaux::concatLiterals("storage_impl::", Kind::taskName,
                                                                  "DaoImpl::selectAll", Kind::taskName, "s");

    // The current row of a "SELECT * FROM <table> ..." statement.
    static Task fromRow(const SQLiteStatement *statement);

    DaoImplNeeds *m_daoImplNeeds;
};

} // namespace storage_impl
