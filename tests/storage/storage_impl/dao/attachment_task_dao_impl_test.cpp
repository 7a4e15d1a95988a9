/*
 * Runs one set of typed tests against both attachment task DAOs, the upload one and the download
 * one. A traits struct per kind supplies the task and state types, the table name, the location
 * named in a failed insert's exception, and how a stored state of 3 reads back. The fixture picks
 * the matching DAO at compile time and wraps its calls, so each test body serves both kinds. The
 * checks cover replace and delete, ascending order, the foreign key to ATTACHMENT, empty and NULL
 * paths, and the stored state numbers.
 */
#include "dao_test_fixture.h"
#include "log_capture.h"
#include "storage_exception_check.h"

#include "persistent_data_entities/attachment/attachment_download_task.h"
#include "persistent_data_entities/attachment/attachment_upload_task.h"

#include <string>
#include <type_traits>

using namespace dao_test;

namespace {

// The two task DAOs are twins; the traits name what differs.
struct UploadTasks
{
    using Task = AttachmentUploadTask;
    using State = AttachmentUploadTaskState;
    // Pasted into raw SQL for counts, typeof checks and updates.
    static constexpr const char *table = "ATTACHMENT_UPLOAD_TASK";
    // The location the StorageException must name when this kind's insert fails.
    static constexpr const char *insertWhere =
        "storage_impl::AttachmentUploadTaskDaoImpl::insertOrReplaceAttachmentUploadTask";
    // What a stored STATE of 3 reads as.
    static constexpr State::Value stateThree = State::Active;
    // For uploads, 3 is not a known state: it reads as Active and logs a critical "Unexpected
    // value:". For downloads, 3 is Completed and nothing is logged.
    static constexpr bool stateThreeIsLogged = true;
};

struct DownloadTasks
{
    using Task = AttachmentDownloadTask;
    using State = AttachmentDownloadTaskState;
    static constexpr const char *table = "ATTACHMENT_DOWNLOAD_TASK";
    static constexpr const char *insertWhere =
        "storage_impl::AttachmentDownloadTaskDaoImpl::insertOrReplaceAttachmentDownloadTask";
    static constexpr State::Value stateThree = State::Completed;
    static constexpr bool stateThreeIsLogged = false;
};

template<typename Traits>
class AttachmentTaskDaoImplTest : public DaoTest
{
protected:
    using Task = typename Traits::Task;
    using State = typename Traits::State;

    void SetUp() override
    {
        DaoTest::SetUp();
        // Each task row refers to an ATTACHMENT row, so attachments 1 to 9 must exist before any
        // task is written.
        for (qint64 attachmentId = 1; attachmentId <= 9; ++attachmentId)
            addAttachment(attachmentId);
    }

    // The DAO of the kind under test.
    AttachmentTaskDao<Task> *dao()
    {
        // Resolved at compile time, so only the branch for the tested task type is built.
        if constexpr (std::is_same_v<Task, AttachmentUploadTask>)
            return m_uploadTaskDao.get();
        else
            return m_downloadTaskDao.get();
    }
    void insertOrReplace(const Task &task) { dao()->insertOrReplaceTask(task); }
    void remove(qint64 attachmentId) { dao()->deleteTaskByAttachmentId(attachmentId); }
    Task find(qint64 attachmentId) { return dao()->findTaskByAttachmentId(attachmentId); }
    QList<Task> selectAll() { return dao()->selectAllTasks(); }
    QByteArray table() const { return Traits::table; }
};

using TaskKinds = testing::Types<UploadTasks, DownloadTasks>;

// Gives each instance of the suite the name Upload or Download instead of a number; the index
// argument is not used.
class TaskKindNames
{
public:
    template<typename T>
    static std::string GetName(int)
    {
        return std::is_same_v<T, UploadTasks> ? "Upload" : "Download";
    }
};

TYPED_TEST_SUITE(AttachmentTaskDaoImplTest, TaskKinds, TaskKindNames);

TYPED_TEST(AttachmentTaskDaoImplTest, TaskIsFoundReplacedAndDeleted)
{
    using Task = typename TestFixture::Task;
    using State = typename TestFixture::State;

    // A missing task comes back as a null task whose state is Active.
    const Task missing = this->find(4);
    EXPECT_TRUE(missing.isNull());
    EXPECT_EQ(missing.state(), State::Active);

    // The path has a non-ASCII letter and a space, and must come back exactly as written.
    const Task first(4, QStringLiteral("/data/files/ä b.bin"), State::Paused);
    this->insertOrReplace(first);
    EXPECT_EQ(this->find(4), first);

    const Task second(4, QStringLiteral("/other"), State::Active);
    this->insertOrReplace(second);
    EXPECT_EQ(this->find(4), second);
    // Inserting a task for an attachment that already has one replaces it, leaving one row per
    // attachment.
    EXPECT_EQ(this->queryInt("SELECT COUNT(*) FROM " + this->table()), 1);

    // Deleting a task that does not exist is not an error.
    this->remove(5); // none: no error
    this->remove(4);
    EXPECT_TRUE(this->find(4).isNull());
}

TYPED_TEST(AttachmentTaskDaoImplTest, AllTasksComeInAscendingAttachmentId)
{
    using Task = typename TestFixture::Task;
    using State = typename TestFixture::State;

    EXPECT_TRUE(this->selectAll().isEmpty());
    // Inserted in the order 7, 3, 5, so only sorting on the attachment id can give 3, 5, 7.
    for (qint64 attachmentId : {7, 3, 5})
        this->insertOrReplace(Task(attachmentId, QStringLiteral("f%1").arg(attachmentId), State::Active));
    const QList<Task> tasks = this->selectAll();
    ASSERT_EQ(tasks.size(), 3);
    EXPECT_EQ(tasks.at(0), Task(3, QStringLiteral("f3"), State::Active));
    EXPECT_EQ(tasks.at(1).attachmentId(), 5);
    EXPECT_EQ(tasks.at(2).attachmentId(), 7);
}

TYPED_TEST(AttachmentTaskDaoImplTest, TaskOfAMissingAttachmentFails)
{
    using Task = typename TestFixture::Task;
    using State = typename TestFixture::State;
    // Attachment 99 does not exist, so the foreign key rejects the row, and the exception names
    // this kind's insert method.
    expectStorageException([&] { this->insertOrReplace(Task(99, QStringLiteral("x"), State::Active)); },
                           QString::fromLatin1(TypeParam::insertWhere), QStringLiteral("constraint failed"));
    // Nothing is stored after the failed insert.
    EXPECT_TRUE(this->selectAll().isEmpty());
}

TYPED_TEST(AttachmentTaskDaoImplTest, EmptyPathIsEmptyTextAndNullReadsAsEmpty)
{
    using Task = typename TestFixture::Task;
    using State = typename TestFixture::State;
    this->insertOrReplace(Task(1, QString(), State::Paused));
    // The helper puts "SELECT typeof(" in front, so the column is written here with its closing
    // bracket. A null QString is stored as text rather than as NULL.
    EXPECT_EQ(this->queryTypeOf("FILE_PATH_NAME) FROM " + this->table()), QStringLiteral("text"));
    EXPECT_EQ(this->find(1), Task(1, QString(), State::Paused));

    // A NULL path can only be written by raw SQL, and the DAO reads it back as an empty path.
    this->rawExec("UPDATE " + this->table() + " SET FILE_PATH_NAME = NULL");
    EXPECT_TRUE(this->find(1).filePathName().isEmpty());
}

TYPED_TEST(AttachmentTaskDaoImplTest, StoredStateNumbers)
{
    using Task = typename TestFixture::Task;
    using State = typename TestFixture::State;
    this->insertOrReplace(Task(1, QStringLiteral("p"), State::Paused));
    // Paused is stored as 2.
    EXPECT_EQ(this->queryInt("SELECT STATE FROM " + this->table()), 2);

    this->rawExec("UPDATE " + this->table() + " SET STATE = 3");
    // Collects only the messages logged from here on, that is, during the read below.
    LogCapture log;
    EXPECT_EQ(this->find(1).state(), State(TypeParam::stateThree));
    // Whether the read logged a critical message depends on the kind, as its traits say.
    EXPECT_EQ(log.contains(QtCriticalMsg, QStringLiteral("Unexpected value:")), TypeParam::stateThreeIsLogged);
}

} // namespace
