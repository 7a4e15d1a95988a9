/*
 * Exercises the attachment file storage on a server fixture whose SetUp creates a user, a public
 * room and a text message to hang attachments on, then takes the storage instance for that server.
 * Tests cover how an id maps to a hashed path, chunked uploads that must arrive in order and
 * within the declared size, reads, whole-file writes, thumbnails and copies, deletion of files
 * with their empty hash directories, the pool of open files, and owner-only modes. A completed
 * upload is verified asynchronously, so tests poll the attachment's state instead of checking it
 * at once.
 */
#include "server_test_support.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "attachment_file_storage/impl/attachment_checksum_calculator.h"
#include "attachment_file_storage/impl/attachment_file_pool.h"
#include "attachment_file_storage/impl/attachment_file_storage_impl.h"
#include "attachment_file_storage/impl/attachment_file_system.h"
#include "engine/attachment_engine.h"
#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_engine.h"
#include "file_mode.h"
#include "log_capture.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_markup_type.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/text_message/text_message_type.h"
#include "persistent_data_entities/user/user.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>

namespace attachment_file_storage_test {

using attachment_file_storage_impl::AttachmentFileStorageImpl;


QByteArray attachmentStorageRead(const QString &path)
{
    QFile file(path);
    // The marker differs from any stored content, so a missing file never looks like an empty one
    // in an expectation.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class AttachmentFileStorageTest : public server_test::ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // User id 1 is the author and room member that the room relation and text message below
        // refer to.
        m_engine->userEngine()->createUser(
            User(1, QStringLiteral("alice"), User::hashPassword(QStringLiteral("pw")), UserStatus::Active, false,
                 UserProperties(), now, now));
        m_roomId = m_engine->roomEngine()->nextRoomId();
        m_engine->roomEngine()->createRoom(Room(m_roomId, RoomType::Public, QStringLiteral("r"), RoomProperties(), now, now),
                                           {UserToRoomRelation(1, m_roomId, UserToRoomRelationProperties())});
        m_textMessageId = m_engine->textMessageEngine()->createNewTextMessage(
            1, m_roomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain, QStringLiteral("t"),
            TextMessageProperties());
        m_storage = AttachmentFileStorage::instance(m_server.get());
    }

    // An attachment open for upload: the checksum of content declared.
    qint64 uploadableAttachment(const QByteArray &content)
    {
        AttachmentEngine *attachments = m_engine->attachmentEngine();
        const Attachment created =
            attachments->createNewAttachment(m_textMessageId, QStringLiteral("f"), content.size());
        EXPECT_FALSE(created.isNull());
        // The record is moved into the upload state with the SHA-1 of content, which the
        // verification after the last chunk compares with the stored file; the declared size is
        // content.size().
        attachments->updateAttachment(Attachment(
            created.attachmentId(), created.textMessageId(), created.roomId(),
            AttachmentState::UploadFromClientToServerInProgress, created.fileName(), created.fileSize(),
            QCryptographicHash::hash(content, QCryptographicHash::Sha1), created.properties(),
            created.createdUtcMillis(), created.lastModifiedUtcMillis()));
        return created.attachmentId();
    }

    AttachmentState state(qint64 attachmentId)
    {
        return m_engine->attachmentEngine()->findAttachmentByAttachmentId(attachmentId).attachmentState();
    }

    bool waitForState(qint64 attachmentId, AttachmentState expected)
    {
        // QTest::qWaitFor keeps processing events while it polls, up to 20 seconds, so the
        // asynchronous verification can finish and write its state.
        return QTest::qWaitFor([&] { return state(attachmentId) == expected; }, 20000);
    }

    attachment_file_storage_impl::AttachmentFilePool *pool()
    {
        // The cast relies on the instance being the implementation class, which the test of
        // objectName confirms.
        return static_cast<AttachmentFileStorageImpl *>(m_storage)->filePool();
    }

    QString root() const { return m_dir.filePath(QStringLiteral("attachments")); }

    qint64 m_roomId = 0;
    qint64 m_textMessageId = 0;
    AttachmentFileStorage *m_storage = nullptr;
};

TEST_F(AttachmentFileStorageTest, PathsComeFromTheIdAsEightLittleEndianBytes)
{
    struct Case
    {
        qint64 attachmentId;
        QByteArray hashedBytes;
    };
    // The hashed input is the id as eight little-endian bytes: 1 gives 01 then seven zeros,
    // 0x0102030405060708 gives its bytes reversed, and -1 gives eight 0xFF bytes in two's
    // complement.
    for (const Case &c : {Case{1, QByteArray("\x01\0\0\0\0\0\0\0", 8)},
                          Case{0x0102030405060708, QByteArray("\x08\x07\x06\x05\x04\x03\x02\x01", 8)},
                          Case{-1, QByteArray(8, '\xFF')}}) {
        SCOPED_TRACE(c.attachmentId);
        const QString hex = QString::fromLatin1(QCryptographicHash::hash(c.hashedBytes, QCryptographicHash::Sha1).toHex());
        // The 40-character SHA-1 hex is split into two characters, two more, then the remaining
        // 36, giving two directory levels under the root.
        const QString expected = root() + '/' + hex.left(2) + '/' + hex.mid(2, 2) + '/' + hex.mid(4);
        EXPECT_EQ(m_storage->attachmentFilePath(c.attachmentId), expected);
        // The static form with the same root yields the same path as the instance.
        EXPECT_EQ(AttachmentFileStorageImpl::attachmentFilePath(root(), c.attachmentId), expected);
    }
    EXPECT_EQ(m_storage->attachmentFilePath(1), root() + QStringLiteral("/3d/a8/9ee273be13437e7ecf760f3fbd4dc0e8d1fe"));
    // The thumbnail lies beside the file, named by its path plus _thumb.png.
    EXPECT_EQ(static_cast<AttachmentFileStorageImpl *>(m_storage)->thumbnailFilePath(1),
              root() + QStringLiteral("/3d/a8/9ee273be13437e7ecf760f3fbd4dc0e8d1fe_thumb.png"));

    // One per server, its direct child under its class name.
    EXPECT_EQ(AttachmentFileStorage::instance(m_server.get()), m_storage);
    EXPECT_EQ(m_storage->parent(), m_server.get());
    EXPECT_EQ(m_storage->objectName(), QStringLiteral("attachment_file_storage_impl::AttachmentFileStorageImpl"));
}

TEST_F(AttachmentFileStorageTest, ChunksAreTakenOnlyAtTheEndAndWithinTheDeclaredSize)
{
    const QByteArray content("0123456789");
    const qint64 id = uploadableAttachment(content);
    const QString path = m_storage->attachmentFilePath(id);
    struct Step
    {
        const char *name;
        qint64 offset;
        QByteArray chunk;
        AppendAttachmentChunkError error;
        QByteArray fileAfter;
    };
    const Step steps[] = {
        {"First", 0, "0123", AppendAttachmentChunkError::Ok, "0123"},
        {"SameOffsetAgain", 0, "0123", AppendAttachmentChunkError::WrongChunkOffsetError, "0123"},
        {"Gap", 5, "56", AppendAttachmentChunkError::WrongChunkOffsetError, "0123"},
        {"Negative", -1, "x", AppendAttachmentChunkError::WrongChunkOffsetError, "0123"},
        {"PastTheDeclaredSize", 4, "4567890", AppendAttachmentChunkError::ChunkDataTooLongError, "0123"},
        {"EmptyInTheMiddle", 4, "", AppendAttachmentChunkError::Ok, "0123"},
        {"Next", 4, "456", AppendAttachmentChunkError::Ok, "0123456"},
        {"Completing", 7, "789", AppendAttachmentChunkError::Ok, "0123456789"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // The declared size is 10 and a chunk is taken only at an offset equal to the file's
        // current size: after 0123 only offset 4 works, and 4 plus 7 bytes is 11, past 10.
        EXPECT_EQ(m_storage->appendAttachmentFileChunk(id, step.offset, step.chunk, content.size()), step.error);
        // A refused chunk leaves the file as it was.
        EXPECT_EQ(attachmentStorageRead(path), step.fileAfter);
    }
    // The completing chunk closed the file, left the pool and started the verification.
    EXPECT_EQ(pool()->count(), 0);
    // The file reached the declared 10 bytes and its SHA-1 matches the recorded one, so
    // verification sets the ready state.
    ASSERT_TRUE(waitForState(id, AttachmentState::ReadyForDownloadFromServerToClient));
}

TEST_F(AttachmentFileStorageTest, ReadsReturnWhatIsStoredAndAnUploadReopensAReadOnlyFile)
{
    const QByteArray content("abcdefgh");
    const qint64 id = uploadableAttachment(content);
    ASSERT_EQ(m_storage->appendAttachmentFileChunk(id, 0, "abcd", content.size()), AppendAttachmentChunkError::Ok);
    // A download opens the file read-only; the next chunk still lands.
    pool()->removeAttachmentFile(id);
    QByteArray data("untouched");
    ASSERT_TRUE(m_storage->readAttachmentFileChunk(id, 1, 2, &data));
    EXPECT_EQ(data, "bc");
    EXPECT_EQ(m_storage->appendAttachmentFileChunk(id, 4, "efgh", content.size()), AppendAttachmentChunkError::Ok);
    ASSERT_TRUE(waitForState(id, AttachmentState::ReadyForDownloadFromServerToClient));

    struct Case
    {
        const char *name;
        qint64 attachmentId;
        qint64 offset;
        int length;
        bool ok;
        QByteArray data;
    };
    // Reads past the end, or of negative length, succeed with empty data; a negative offset or a
    // missing file fails and leaves the buffer untouched.
    const Case cases[] = {
        {"Whole", id, 0, 100, true, content},
        {"Part", id, 2, 3, true, "cde"},
        {"AtTheEnd", id, 8, 10, true, ""},
        {"PastTheEnd", id, 50, 10, true, ""},
        {"NegativeOffset", id, -1, 10, false, "untouched"},
        {"NegativeLength", id, 0, -10, true, ""},
        {"NoFile", 777, 0, 10, false, "untouched"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray read("untouched");
        EXPECT_EQ(m_storage->readAttachmentFileChunk(c.attachmentId, c.offset, c.length, &read), c.ok);
        EXPECT_EQ(read, c.data);
    }
    // Reading an unknown id does not create its file.
    EXPECT_FALSE(QFileInfo::exists(m_storage->attachmentFilePath(777)));
}

TEST_F(AttachmentFileStorageTest, AHashingErrorEndsTheVerificationAsFailed)
{
    const qint64 id = uploadableAttachment("abc");
    // No file was stored for the attachment.
    LogCapture log;
    // The calculator is started directly for an id whose file was never written, so hashing fails
    // with NoSuchFileError and the verification ends in the failed state.
    auto *calculator = new attachment_file_storage_impl::AttachmentChecksumCalculator(id, m_server.get());
    calculator->start();
    ASSERT_TRUE(waitForState(id, AttachmentState::ChecksumVerificationOnServerSideFailed));
    EXPECT_TRUE(log.contains(QStringLiteral("NoSuchFileError")));
}

TEST_F(AttachmentFileStorageTest, DeletionTakesFileThumbnailAndOnlyEmptyHashDirectories)
{
    const QString path = m_storage->attachmentFilePath(1);
    const QString inner = QFileInfo(path).absolutePath();
    const QString outer = QFileInfo(inner).absolutePath();
    struct Case
    {
        const char *name;
        bool file;
        bool thumbnail;
        QString leftover; // an entry that must stay, relative to the root
        bool innerStays;
        bool outerStays;
    };
    // inner is the second hash level and outer the first, named relative to the root for the
    // leftover entries.
    const QString innerName = QDir(root()).relativeFilePath(inner);
    const QString outerName = QDir(root()).relativeFilePath(outer);
    const Case cases[] = {
        {"FileAndThumbnail", true, true, QString(), false, false},
        {"ThumbnailOnly", false, true, QString(), false, false},
        {"NothingStored", false, false, QString(), false, false},
        {"HiddenEntryBesideTheFile", true, true, innerName + QStringLiteral("/.keep"), true, true},
        {"OtherEntryInTheOuterDirectory", true, false, outerName + QStringLiteral("/zz"), false, true},
        {"OtherEntryInTheRoot", true, true, QStringLiteral("other.txt"), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a removed tree, so directories left by one case do not decide the
        // next.
        QDir(root()).removeRecursively();
        if (c.file) {
            ASSERT_TRUE(m_storage->writeAttachmentFile(1, "data"));
        }
        if (c.thumbnail) {
            ASSERT_TRUE(m_storage->writeAttachmentThumbnail(1, "png"));
        }
        if (!c.leftover.isEmpty()) {
            QDir().mkpath(QFileInfo(QDir(root()).filePath(c.leftover)).absolutePath());
            QFile leftover(QDir(root()).filePath(c.leftover));
            ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        }
        // Deletion reports success even when nothing was stored.
        EXPECT_TRUE(m_storage->deleteAttachmentFile(1));
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("_thumb.png")));
        // A hash directory goes only when empty: a hidden .keep keeps inner and therefore outer
        // too, an entry in outer keeps outer but not inner, and an entry in the root removes
        // neither hash level from staying gone.
        EXPECT_EQ(QFileInfo(inner).isDir(), c.innerStays);
        EXPECT_EQ(QFileInfo(outer).isDir(), c.outerStays);
        if (!c.leftover.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(QDir(root()).filePath(c.leftover)));
        }
        if (c.file || c.thumbnail) {
            // The root itself is never removed by a deletion.
            EXPECT_TRUE(QFileInfo(root()).isDir());
        }
    }
}

TEST_F(AttachmentFileStorageTest, DeletedRecordsTakeTheirFiles)
{
    const qint64 single = uploadableAttachment("a");
    const qint64 inRoom = uploadableAttachment("b");
    ASSERT_TRUE(m_storage->writeAttachmentFile(single, "a"));
    ASSERT_TRUE(m_storage->writeAttachmentFile(inRoom, "b"));
    ASSERT_TRUE(m_storage->writeAttachmentThumbnail(inRoom, "png"));

    // Deleting the record removes only that attachment's file; deleting the room then removes the
    // remaining attachment's file and thumbnail while the root stays.
    m_engine->attachmentEngine()->deleteAttachment(single);
    EXPECT_FALSE(QFileInfo::exists(m_storage->attachmentFilePath(single)));
    EXPECT_TRUE(QFileInfo::exists(m_storage->attachmentFilePath(inRoom)));

    m_engine->roomEngine()->deleteRoom(m_roomId);
    EXPECT_FALSE(QFileInfo::exists(m_storage->attachmentFilePath(inRoom)));
    EXPECT_FALSE(QFileInfo::exists(m_storage->attachmentFilePath(inRoom) + QStringLiteral("_thumb.png")));
    EXPECT_TRUE(QFileInfo(root()).isDir());
}

TEST_F(AttachmentFileStorageTest, WholeFilesAndThumbnailsReplaceOrRefuse)
{
    ASSERT_TRUE(m_storage->writeAttachmentFile(5, "first version"));
    // The shorter second write replaces the file entirely, leaving no tail of the first version.
    ASSERT_TRUE(m_storage->writeAttachmentFile(5, "second"));
    EXPECT_EQ(attachmentStorageRead(m_storage->attachmentFilePath(5)), "second");

    QByteArray image;
    EXPECT_FALSE(m_storage->readAttachmentThumbnail(5, &image));
    ASSERT_TRUE(m_storage->writeAttachmentThumbnail(5, "thumb"));
    ASSERT_TRUE(m_storage->readAttachmentThumbnail(5, &image));
    EXPECT_EQ(image, "thumb");

    QTemporaryFile source;
    ASSERT_TRUE(source.open());
    auto sourceFile = QSharedPointer<QFile>::create(source.fileName());
    // An empty source or a null pointer is refused, and nothing is created.
    EXPECT_FALSE(m_storage->copyFileToAttachmentFile(6, sourceFile)); // empty
    EXPECT_FALSE(QFileInfo::exists(m_storage->attachmentFilePath(6)));
    EXPECT_FALSE(m_storage->copyFileToAttachmentFile(6, QSharedPointer<QFile>()));
    source.write("copied");
    source.flush();
    EXPECT_TRUE(m_storage->copyFileToAttachmentFile(6, sourceFile));
    EXPECT_EQ(attachmentStorageRead(m_storage->attachmentFilePath(6)), "copied");
    // A copy is refused when the target exists, unlike writeAttachmentFile, which replaces.
    EXPECT_FALSE(m_storage->copyFileToAttachmentFile(6, sourceFile)); // never overwrites

    // A relative path is refused, and nothing is made relative to the working directory.
    EXPECT_FALSE(attachment_file_storage_impl::ensureDirectoryExists(QStringLiteral("relative/dir")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("relative")));
}

TEST_F(AttachmentFileStorageTest, ThePoolKeepsAtMost256FilesAndDropsTheLeastRecentlyUsed)
{
    constexpr int kFiles = attachment_file_storage_impl::AttachmentFilePool::kMaxFiles;
    for (qint64 id = 1; id <= kFiles + 44; ++id) {
        ASSERT_TRUE(m_storage->writeAttachmentFile(id, QByteArray::number(id)));
    }
    QByteArray data;
    for (qint64 id = 1; id <= kFiles; ++id) {
        // Reading ids 1 to kFiles fills the pool to its limit.
        ASSERT_TRUE(m_storage->readAttachmentFileChunk(id, 0, 10, &data));
    }
    EXPECT_EQ(pool()->count(), kFiles);
    // Id 1 is used again, so id 2 is the oldest when id 257 comes.
    ASSERT_TRUE(m_storage->readAttachmentFileChunk(1, 0, 10, &data));
    // With id 1 refreshed, the 44 new ids evict ids 2 to 45 in order of last use, so id 46 is the
    // oldest left, and the pool holds 1 and 46 to kFiles plus 44.
    for (qint64 id = kFiles + 1; id <= kFiles + 44; ++id) {
        ASSERT_TRUE(m_storage->readAttachmentFileChunk(id, 0, 10, &data));
        EXPECT_EQ(data, QByteArray::number(id));
        EXPECT_LE(pool()->count(), kFiles);
    }
    EXPECT_EQ(pool()->count(), kFiles);
    EXPECT_TRUE(pool()->contains(1));
    EXPECT_FALSE(pool()->contains(2));
    EXPECT_TRUE(pool()->contains(46));
    // Every file still reads right after its object was dropped.
    ASSERT_TRUE(m_storage->readAttachmentFileChunk(2, 0, 10, &data));
    EXPECT_EQ(data, "2");

    // Unused files leave the pool after their idle time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pool()->count() == 0; }, 30000));
}

} // namespace attachment_file_storage_test

namespace attachment_file_storage_test {

// Every way a file enters the attachment tree leaves it readable and writable
// by the server's user only, whatever the umask and the source's mode.
TEST_F(AttachmentFileStorageTest, StoredFilesAreTheServersUsersAlone)
{
    using test_support::fileMode;
    // Under umask 022 a plain create would give 0644, so 0600 below is the storage's own doing.
    const test_support::ScopedUmask usualUmask(022);
    constexpr int ownerOnly = 0600;

    const QByteArray content("uploaded in chunks");
    const qint64 uploaded = uploadableAttachment(content);
    ASSERT_EQ(m_storage->appendAttachmentFileChunk(uploaded, 0, content.left(4), content.size()),
              AppendAttachmentChunkError::Ok);
    EXPECT_EQ(fileMode(m_storage->attachmentFilePath(uploaded)), ownerOnly);

    ASSERT_TRUE(m_storage->writeAttachmentFile(7, "whole"));
    EXPECT_EQ(fileMode(m_storage->attachmentFilePath(7)), ownerOnly);
    // A file that a replaced one left readable by others is replaced owner-only too.
    ASSERT_EQ(::chmod(QFile::encodeName(m_storage->attachmentFilePath(7)).constData(), 0644), 0);
    ASSERT_TRUE(m_storage->writeAttachmentFile(7, "again"));
    EXPECT_EQ(fileMode(m_storage->attachmentFilePath(7)), ownerOnly);
    ASSERT_TRUE(m_storage->writeAttachmentThumbnail(7, "png"));
    EXPECT_EQ(fileMode(static_cast<AttachmentFileStorageImpl *>(m_storage)->thumbnailFilePath(7)), ownerOnly);

    // A source readable by everyone does not hand its mode on.
    const QString sourcePath = m_dir.filePath(QStringLiteral("shared-source"));
    {
        QFile source(sourcePath);
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write("copied");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(sourcePath).constData(), 0644), 0);
    ASSERT_TRUE(m_storage->copyFileToAttachmentFile(8, QSharedPointer<QFile>::create(sourcePath)));
    EXPECT_EQ(fileMode(m_storage->attachmentFilePath(8)), ownerOnly);
    EXPECT_EQ(attachmentStorageRead(m_storage->attachmentFilePath(8)), "copied");
}

// Every directory of the tree, the root included, is made owner-only whatever
// the umask: a copy that keeps modes (rsync -a) is then the owner's alone too.
TEST_F(AttachmentFileStorageTest, DirectoriesAreTheServersUsersAlone)
{
    using test_support::fileMode;
    const test_support::ScopedUmask usualUmask(022);
    // The root must not exist yet, so the storage is the one creating it.
    ASSERT_FALSE(QFileInfo::exists(root()));

    const QByteArray content("chunk");
    const qint64 uploaded = uploadableAttachment(content);
    ASSERT_EQ(m_storage->appendAttachmentFileChunk(uploaded, 0, content, content.size()),
              AppendAttachmentChunkError::Ok);
    ASSERT_TRUE(m_storage->writeAttachmentFile(7, "whole"));
    QTemporaryFile source;
    ASSERT_TRUE(source.open());
    source.write("copied");
    source.flush();
    ASSERT_TRUE(m_storage->copyFileToAttachmentFile(8, QSharedPointer<QFile>::create(source.fileName())));
    ASSERT_TRUE(m_storage->writeAttachmentThumbnail(9, "png"));

    int directories = 0;
    // QDirIterator never yields its starting directory, so the root's mode is checked here, apart
    // from the loop.
    EXPECT_EQ(fileMode(root()), 0700);
    QDirIterator it(root(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ++directories;
        EXPECT_EQ(fileMode(path), 0700) << path.toStdString();
    }
    // Two hash levels for each of the four ids (some may share the first).
    EXPECT_GE(directories, 5);
}

// The directories an older server made readable by everyone are made
// owner-only; files, links and what lies outside the tree are left alone.
TEST_F(AttachmentFileStorageTest, OlderDirectoryModesAreRestricted)
{
    using test_support::fileMode;
    namespace impl = attachment_file_storage_impl;
    const QString outside = m_dir.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/ab/cd")));
    ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/ef/01")));
    const QString file = root() + QStringLiteral("/ab/cd/0123");
    {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    // The link leads out of the tree; it is not followed, so the outside directory keeps 0755.
    ASSERT_TRUE(QFile::link(outside, root() + QStringLiteral("/ab/link")));
    for (const QString &path : {root(), root() + QStringLiteral("/ab"), root() + QStringLiteral("/ab/cd"),
                                root() + QStringLiteral("/ef"), outside}) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(root() + QStringLiteral("/ef/01")).constData(), 0700), 0);

    // The return counts directories changed: root, ab, ab/cd and ef make 4, since ef/01 is already
    // 0700 and the file and link are skipped.
    EXPECT_EQ(impl::restrictDirectoryModes(root()), 4);
    for (const char *relative : {"", "/ab", "/ab/cd", "/ef", "/ef/01"}) {
        EXPECT_EQ(fileMode(root() + QLatin1String(relative)), 0700) << relative;
    }
    EXPECT_EQ(fileMode(file), 0600);
    EXPECT_EQ(fileMode(outside), 0755);
    // Nothing is left to change the second time, and a missing tree is no fault.
    EXPECT_EQ(impl::restrictDirectoryModes(root()), 0);
    EXPECT_EQ(impl::restrictDirectoryModes(m_dir.filePath(QStringLiteral("none"))), 0);
}

} // namespace attachment_file_storage_test
