/*
 * Tests the attachment upload and download task engines with one typed suite. TaskOperations sends
 * create, update, delete, lookup and DAO reads through each kind's engineOf and daoOf, so
 * UploadTasks and DownloadTasks supply only the types, the task factory and the texts the engines
 * log and trail. After an engine call each test checks up to three things: the row read straight
 * from the DAO, the trail of announced events in m_trail, and the log lines caught by LogCapture.
 * A failing call must leave both storage and trail unchanged. A second fixture covers the download
 * engine's removal of obsolete completed tasks and the hourly timer that starts it.
 */
#include "message_engine_fixture.h"

#include "engine/impl/attachment_download_task_engine_impl.h"
#include "engine/impl/attachment_upload_task_engine_impl.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace message_engine_test {
namespace {

// The operations both kinds share, over the kind's engine and DAO.
template<typename Kind>
struct TaskOperations
{
    // Kind is the deriving struct, so engineOf and daoOf resolve per kind when the template is
    // instantiated, and the auto parameters let one body accept either task type.
    static void create(Engine *engine, const auto &task) { Kind::engineOf(engine)->createTask(task); }
    static void update(Engine *engine, const auto &task) { Kind::engineOf(engine)->updateTask(task); }
    static void remove(Engine *engine, qint64 attachmentId) { Kind::engineOf(engine)->deleteTask(attachmentId); }
    static void removeByIds(Engine *engine, const FlatSet<qint64> &attachmentIds)
    {
        Kind::engineOf(engine)->deleteTasksByAttachmentIds(attachmentIds);
    }
    static auto find(Engine *engine, qint64 attachmentId)
    {
        return Kind::engineOf(engine)->findTaskByAttachmentId(attachmentId);
    }
    static auto selectAll(Engine *engine) { return Kind::engineOf(engine)->selectAllTasks(); }
    // Reads through the DAO rather than the engine, so a check of what was written does not depend
    // on the engine's own lookup.
    static auto stored(Storage *storage, qint64 attachmentId)
    {
        return Kind::daoOf(storage)->findTaskByAttachmentId(attachmentId);
    }
    // createdTask and newTask both return event.task(), because created and updated events expose
    // their new task under the same accessor.
    static const auto &createdTask(const auto &event) { return event.task(); }
    static const auto &newTask(const auto &event) { return event.task(); }
    static const auto &oldTask(const auto &event) { return event.oldTask(); }
};

// The twins behind one set of tests: each names its own engine, DAO, events
// and texts.
struct UploadTasks : TaskOperations<UploadTasks>
{
    using Task = AttachmentUploadTask;
    using CreatedEvent = AttachmentUploadTaskCreatedEngineEvent;
    using UpdatedEvent = AttachmentUploadTaskUpdatedEngineEvent;
    // kind feeds line() and the typed-test names from TaskKindNames; className must match the
    // class name the engine prints in its log messages.
    static constexpr const char *kind = "upload";
    static constexpr const char *className = "AttachmentUploadTask";

    // isPaused picks Paused, otherwise Active; Completed cannot be produced here.
    static Task task(qint64 attachmentId, const QString &filePathName, bool isPaused = false)
    {
        return Task(attachmentId, filePathName,
                    isPaused ? AttachmentUploadTaskState::Paused : AttachmentUploadTaskState::Active);
    }
    static AttachmentUploadTaskEngine *engineOf(Engine *engine) { return engine->attachmentUploadTaskEngine(); }
    static AttachmentUploadTaskDao *daoOf(Storage *storage) { return storage->attachmentUploadTaskDao(); }
};

struct DownloadTasks : TaskOperations<DownloadTasks>
{
    using Task = AttachmentDownloadTask;
    using CreatedEvent = AttachmentDownloadTaskCreatedEngineEvent;
    using UpdatedEvent = AttachmentDownloadTaskUpdatedEngineEvent;
    static constexpr const char *kind = "download";
    static constexpr const char *className = "AttachmentDownloadTask";

    static Task task(qint64 attachmentId, const QString &filePathName, bool isPaused = false)
    {
        return Task(attachmentId, filePathName,
                    isPaused ? AttachmentDownloadTaskState::Paused : AttachmentDownloadTaskState::Active);
    }
    static AttachmentDownloadTaskEngine *engineOf(Engine *engine) { return engine->attachmentDownloadTaskEngine(); }
    static AttachmentDownloadTaskDao *daoOf(Storage *storage) { return storage->attachmentDownloadTaskDao(); }
};

// Room 10 with message 100; attachment 500 with both tasks, 501 and 502
// without any.
template<typename Tasks>
class AttachmentTaskEngineTest : public MessageEngineFixture
{
protected:
    using Task = typename Tasks::Task;

    // The rows are added in dependency order: the room lists user 1 as a member, message 100 is in
    // room 10, and the attachments refer to message 100 and room 10.
    void SetUp() override
    {
        MessageEngineFixture::SetUp();
        addUser(1);
        addRoom(10, RoomType::Public, {1});
        addStoredMessage(message(100, 1, 10));
        addAttachmentWithTasks(500, 100, 10);
        addAttachment(501, 100, 10);
        addAttachment(502, 100, 10);
    }

    Engine *engine() { return m_engine.get(); }
    Task storedTask(qint64 attachmentId) { return Tasks::stored(m_storage, attachmentId); }
    // Builds the trail text for this kind, e.g. for UploadTasks line("created", 501) gives "upload
    // task created 501".
    static QString line(const char *what, qint64 attachmentId)
    {
        return QStringLiteral("%1 task %2 %3").arg(QLatin1String(Tasks::kind), QLatin1String(what)).arg(attachmentId);
    }
};

using TaskKinds = testing::Types<UploadTasks, DownloadTasks>;

// gtest calls GetName once per type, so the suites show as .../upload and .../download rather than
// by index.
class TaskKindNames
{
public:
    template<typename T>
    static std::string GetName(int)
    {
        return T::kind;
    }
};

// Each TYPED_TEST below runs once for UploadTasks and once for DownloadTasks.
TYPED_TEST_SUITE(AttachmentTaskEngineTest, TaskKinds, TaskKindNames);

// Attachment 501 has no task yet, so a paused one is created there and seen through the DAO, the
// engine lookup, the trail and the event, whose attachment must equal the stored row.
TYPED_TEST(AttachmentTaskEngineTest, CreateTask)
{
    const auto task = TypeParam::task(501, QStringLiteral("/tmp/a501"), true);
    TypeParam::create(this->engine(), task);
    EXPECT_EQ(this->storedTask(501), task);
    EXPECT_EQ(TypeParam::find(this->engine(), 501), task);
    ASSERT_EQ(this->m_trail, QStringList{this->line("created", 501)});
    // eventAt is a member template of a dependent base, so the call needs both this-> and the
    // template keyword.
    const auto &event = this->template eventAt<typename TypeParam::CreatedEvent>(0);
    EXPECT_EQ(TypeParam::createdTask(event), task);
    EXPECT_EQ(event.attachment(), this->storedAttachment(501));

    // Two failing creations follow: attachment 599 does not exist, and attachment 500 already has
    // a task of this kind.
    this->clearTrail();
    LogCapture log;
    TypeParam::create(this->engine(), TypeParam::task(599, QStringLiteral("/tmp/a599")));
    // No fall-back to an update.
    const auto before = this->storedTask(500);
    TypeParam::create(this->engine(), TypeParam::task(500, QStringLiteral("/tmp/other")));
    // The log keeps call order: the missing attachment first, then the duplicate, which quotes the
    // attachment's toString().
    EXPECT_EQ(log.messages(),
              (QStringList{"Attachment not found by attachmentId= 599",
                           QStringLiteral("%1 is already created for this attachment: \"%2\"")
                               .arg(QLatin1String(TypeParam::className), this->storedAttachment(500).toString())}));
    EXPECT_EQ(this->storedTask(500), before);
    EXPECT_TRUE(this->storedTask(599).isNull());
    EXPECT_TRUE(this->m_trail.isEmpty());
}

TYPED_TEST(AttachmentTaskEngineTest, UpdateTask)
{
    const auto before = this->storedTask(500);
    // Written and announced even when nothing changes.
    TypeParam::update(this->engine(), before);
    const auto changed = TypeParam::task(500, QStringLiteral("/tmp/moved"), true);
    TypeParam::update(this->engine(), changed);
    EXPECT_EQ(this->storedTask(500), changed);
    // ASSERT rather than EXPECT, so eventAt(1) below is only reached when two events exist.
    ASSERT_EQ(this->m_trail, (QStringList{this->line("updated", 500), this->line("updated", 500)}));
    const auto &same = this->template eventAt<typename TypeParam::UpdatedEvent>(0);
    EXPECT_EQ(TypeParam::newTask(same), before);
    // For the unchanged write the old and new tasks are both the stored row.
    EXPECT_EQ(TypeParam::oldTask(same), before);
    const auto &update = this->template eventAt<typename TypeParam::UpdatedEvent>(1);
    EXPECT_EQ(TypeParam::newTask(update), changed);
    EXPECT_EQ(TypeParam::oldTask(update), before);

    this->clearTrail();
    LogCapture log;
    // 501 has an attachment but no task; update logs and does not insert one.
    TypeParam::update(this->engine(), TypeParam::task(501, QStringLiteral("/tmp/a501")));
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("%1 not found by attachmentId= 501")
                                              .arg(QLatin1String(TypeParam::className))});
    EXPECT_TRUE(this->storedTask(501).isNull());
    EXPECT_TRUE(this->m_trail.isEmpty());
}

// Deleting a task removes only the task row; the second delete of the same id finds nothing, logs
// and emits no event.
TYPED_TEST(AttachmentTaskEngineTest, DeleteTask)
{
    TypeParam::remove(this->engine(), 500);
    EXPECT_TRUE(this->storedTask(500).isNull());
    EXPECT_TRUE(this->hasAttachment(500));
    EXPECT_EQ(this->m_trail, QStringList{this->line("deleted", 500)});

    this->clearTrail();
    LogCapture log;
    TypeParam::remove(this->engine(), 500);
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("%1 not found by attachmentId= 500")
                                              .arg(QLatin1String(TypeParam::className))});
    EXPECT_TRUE(this->m_trail.isEmpty());
}

TYPED_TEST(AttachmentTaskEngineTest, DeleteTasksByAttachmentIds)
{
    // Gives 502 a task so the batch below has exactly one real hit; the trail is cleared so its
    // creation event does not count.
    TypeParam::create(this->engine(), TypeParam::task(502, QStringLiteral("/tmp/a502")));
    this->clearTrail();

    LogCapture log;
    // An empty set deletes nothing and announces nothing.
    TypeParam::removeByIds(this->engine(), FlatSet<qint64>());
    EXPECT_TRUE(this->m_trail.isEmpty());
    // 501 has no task and 599 no attachment; only 502 is deleted, and unlike the single delete, no
    // log line is written for the misses.
    TypeParam::removeByIds(this->engine(), FlatSet<qint64>{501, 502, 599});
    EXPECT_EQ(this->m_trail, QStringList{this->line("deleted", 502)});
    EXPECT_TRUE(log.messages().isEmpty());
    // Task 500 is the only one left.
    EXPECT_EQ(TypeParam::selectAll(this->engine()), QList<typename TypeParam::Task>{this->storedTask(500)});
}

// Attachments of 10 bytes; task files in a folder of their own.
class ObsoleteDownloadTasksTest : public MessageEngineFixture
{
protected:
    void SetUp() override
    {
        MessageEngineFixture::SetUp();
        // ASSERT in SetUp stops the test when the temporary folder could not be made.
        ASSERT_TRUE(m_files.isValid());
        addUser(1);
        addRoom(10, RoomType::Public, {1});
        addStoredMessage(message(100, 1, 10));
    }

    // Writes size bytes of 'd'; EXPECT is used because ASSERT cannot appear in a function
    // returning a value, and QFile closes the file on leaving, before any test reads its size.
    QString writeFile(const QString &name, int size)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'd'));
        return path;
    }

    // The attachment is given size 10 and the task goes in through the DAO, so no creation event
    // reaches the trail.
    void addTask(qint64 attachmentId, const QString &filePathName, AttachmentDownloadTaskState state)
    {
        addAttachment(attachmentId, 100, 10, 10);
        m_storage->attachmentDownloadTaskDao()->insertOrReplaceTask(
            AttachmentDownloadTask(attachmentId, filePathName, state));
    }

    // Returned as an ordered list, so comparisons depend on the order selectAllTasks yields.
    QList<qint64> remainingTaskIds()
    {
        QList<qint64> ids;
        for (const AttachmentDownloadTask &task : downloadTasks()->selectAllTasks()) {
            ids.append(task.attachmentId());
        }
        return ids;
    }

    QTemporaryDir m_files;
};

// 600 and 601 are missing but not completed and stay; 602 missing, 603 a folder, 604 seven bytes,
// 607 an empty path and 608 without an attachment are completed and go; 605 has all ten bytes and
// 606 is short but active, so both stay.
TEST_F(ObsoleteDownloadTasksTest, OnlyCompletedTasksWhoseFileNoLongerMatchAreDeleted)
{
    const QString missing = m_files.filePath(QStringLiteral("missing"));
    const QString folder = m_files.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString shortFile = writeFile(QStringLiteral("short"), 7);
    const QString fullFile = writeFile(QStringLiteral("full"), 10);

    addTask(600, missing, AttachmentDownloadTaskState::Active);
    addTask(601, missing, AttachmentDownloadTaskState::Paused);
    addTask(602, missing, AttachmentDownloadTaskState::Completed);
    addTask(603, folder, AttachmentDownloadTaskState::Completed);
    addTask(604, shortFile, AttachmentDownloadTaskState::Completed);
    addTask(605, fullFile, AttachmentDownloadTaskState::Completed);
    addTask(606, shortFile, AttachmentDownloadTaskState::Active);
    addTask(607, QString(), AttachmentDownloadTaskState::Completed);
    // A completed task whose attachment row is gone.
    withoutForeignKeys([this, &fullFile] {
        m_storage->attachmentDownloadTaskDao()->insertOrReplaceTask(
            AttachmentDownloadTask(608, fullFile, AttachmentDownloadTaskState::Completed));
    });

    LogCapture log;
    downloadTasks()->deleteObsoleteAttachmentDownloadTasks();

    EXPECT_EQ(remainingTaskIds(), (QList<qint64>{600, 601, 605, 606}));
    // Deletions are announced in ascending id order, 608 included.
    EXPECT_EQ(m_trail, (QStringList{"download task deleted 602", "download task deleted 603",
                                    "download task deleted 604", "download task deleted 607",
                                    "download task deleted 608"}));
    // Only 608 is logged, in this quoted, full-stopped form.
    EXPECT_EQ(log.messages(), QStringList{"\"Attachment not found by attachmentId=608.\""});
    // Only task rows go: files and attachments stay.
    EXPECT_TRUE(QFileInfo(shortFile).isFile());
    EXPECT_TRUE(QFileInfo(fullFile).isFile());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    for (const qint64 id : {602, 603, 604, 607}) {
        EXPECT_TRUE(hasAttachment(id)) << id;
    }
}

TEST_F(ObsoleteDownloadTasksTest, HourlyTimerRunsTheCleanUpButNotAtStart)
{
    // The timer must be a child of the download engine; exactly one may exist.
    const QList<QTimer *> timers = downloadTasks()->findChildren<QTimer *>();
    ASSERT_EQ(timers.size(), 1);
    QTimer *timer = timers.first();
    // 3600000 ms is one hour.
    EXPECT_EQ(timer->interval(), 3600000);
    EXPECT_TRUE(timer->isActive());
    EXPECT_FALSE(timer->isSingleShot());
    EXPECT_TRUE(uploadTasks()->findChildren<QTimer *>().isEmpty());

    addTask(600, m_files.filePath(QStringLiteral("missing")), AttachmentDownloadTaskState::Completed);
    // Events are processed for 200 ms; task 600 still being there shows the clean-up did not run
    // at start.
    QTest::qWait(200);
    EXPECT_EQ(remainingTaskIds(), QList<qint64>{600});

    // The timer is what drives the clean-up.
    timer->setInterval(10);
    // qWaitFor polls until the task is gone, giving up after 30000 ms.
    EXPECT_TRUE(QTest::qWaitFor([this] { return remainingTaskIds().isEmpty(); }, 30000));
    EXPECT_EQ(m_trail, QStringList{"download task deleted 600"});
}

} // namespace
} // namespace message_engine_test
