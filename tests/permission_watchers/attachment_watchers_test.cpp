/*
 * Table-driven and log checks of the attachment permission watchers: creating with a new or a
 * stored message, uploading, downloading, renaming or deleting, and moving. Both fixtures first
 * build the shared watcher scene and then add a private-room message by kNonMember and three
 * attachments, so every case sees the same files. Cases narrow the basic public-room layer by
 * denying single states. A separate pair of tests checks which refusals reach the log, and that a
 * watcher built once follows later changes to the layers.
 */
#include "log_capture.h"
#include "permission_watchers/attachments/create_attachment_for_existing_text_message_permission_watcher.h"
#include "permission_watchers/attachments/create_attachment_with_new_text_message_permission_watcher.h"
#include "permission_watchers/attachments/download_attachment_permission_watcher.h"
#include "permission_watchers/attachments/move_attachment_to_another_text_message_permission_watcher.h"
#include "permission_watchers/attachments/rename_or_delete_attachment_permission_watcher.h"
#include "permission_watchers/attachments/upload_attachment_permission_watcher.h"
#include "watcher_fixture.h"

namespace permission_watchers_test {
namespace {

// The files of the scene.
constexpr qint64 kPrivateMessage = 110; // by kNonMember in the private room
constexpr qint64 kMainAttachment = 200; // on kMainMessage (kMember, public room, main thread)
constexpr qint64 kDiscussionAttachment = 201; // on kDiscussionMessage (kMember, public room, discussion)
constexpr qint64 kPrivateAttachment = 202; // on kPrivateMessage
// Attachment id never added to the scene; the not-found texts expect attachmentId=999.
constexpr qint64 kUnknownAttachment = 999;

// The message is added before the attachments because kPrivateAttachment hangs on it; the other
// two attachments go on messages that the base scene already holds.
void addAttachmentScene(WatcherFixture &scene)
{
    scene.addMessage(kPrivateMessage, kNonMember, kPrivateRoom, 0, TextMessageType::Regular);
    scene.addAttachment(kMainAttachment, kMainMessage);
    scene.addAttachment(kDiscussionAttachment, kDiscussionMessage);
    scene.addAttachment(kPrivateAttachment, kPrivateMessage);
}

using FileSetter = void (RoomPermissions::*)(PermissionState);

// Scene change that replaces the basic public-room layer with an all-granted RoomPermissions minus
// the listed states. Pairs such as NewInDiscussionDenied and NewInMainThreadWhileDiscussionDenied
// use it to show that main-thread and discussion states are checked apart.
std::function<void(WatcherFixture &)> attachmentDenyInBasicPublic(std::initializer_list<FileSetter> setters)
{
    // The initializer_list's backing array dies with the call expression, so the setters are
    // copied into a QList that the closure owns.
    const QList<FileSetter> list(setters);
    return [=](WatcherFixture &scene) {
        RoomPermissions permissions = RoomPermissions::allGranted();
        for (const FileSetter setter : list) {
            (permissions.*setter)(PermissionState::Denied);
        }
        scene.setBasicPublic(permissions);
    };
}

// Download decision over a list of attachment ids. The expected texts show the ids are checked in
// order and the first failure is reported: DownloadFirstUnknown names the unknown 999 rather than
// the second id's missing room relation, and an empty list is granted.
std::function<Permission(Engine *)> downloadBy(qint64 requesterUserId, const QList<qint64> &attachmentIds)
{
    return decideWith<DownloadAttachmentPermissionWatcher>(attachmentIds, requesterUserId);
}

// Refusals that name ids carry the scene's numbers, so changing a user, room, message or
// attachment constant in the scene means changing these expected texts too.
const WatcherCase kAttachmentCases[] = {
    // Creating with a new message.
    {"NewInMainThread", nullptr,
     decideWith<CreateAttachmentWithNewTextMessagePermissionWatcher>(kPublicRoom, false, kMember),
     "Permission granted."},
    {"NewInDiscussionDenied", attachmentDenyInBasicPublic({&RoomPermissions::setCanSendFilesIntoRoomInDiscussion}),
     decideWith<CreateAttachmentWithNewTextMessagePermissionWatcher>(kPublicRoom, true, kMember), "Permission denied."},
    {"NewInMainThreadWhileDiscussionDenied",
     attachmentDenyInBasicPublic({&RoomPermissions::setCanSendFilesIntoRoomInDiscussion}),
     decideWith<CreateAttachmentWithNewTextMessagePermissionWatcher>(kPublicRoom, false, kMember),
     "Permission granted."},
    {"NewByAdminNonMember", nullptr,
     decideWith<CreateAttachmentWithNewTextMessagePermissionWatcher>(kPrivateRoom, false, kAdmin),
     "Permission denied: UserToRoomRelation not found by userId=1 and roomId=20."},

    // Adding to a stored message.
    {"ExistingUnknownMessage", nullptr,
     decideWith<CreateAttachmentForExistingTextMessagePermissionWatcher>(kUnknownMessage, kAdmin),
     "Permission denied: TextMessage not found by textMessageId=777."},
    {"ExistingByAdminNonMember", nullptr,
     decideWith<CreateAttachmentForExistingTextMessagePermissionWatcher>(kPrivateMessage, kAdmin),
     "Permission denied: UserToRoomRelation not found by userId=1 and roomId=20."},
    {"ExistingByAdmin",
     attachmentDenyInBasicPublic({&RoomPermissions::setCanAttachOrDeleteFilesInOwnTextMessagesInMainThread}),
     decideWith<CreateAttachmentForExistingTextMessagePermissionWatcher>(kMainMessage, kAdmin), "Permission granted."},
    {"ExistingByModerator", nullptr,
     decideWith<CreateAttachmentForExistingTextMessagePermissionWatcher>(kMainMessage, kModerator),
     "Permission granted."},
    {"ExistingByAuthor", nullptr,
     decideWith<CreateAttachmentForExistingTextMessagePermissionWatcher>(kMainMessage, kMember), "Permission granted."},
    {"ExistingByAuthorWhoMayNotEdit",
     attachmentDenyInBasicPublic({&RoomPermissions::setCanEditOrDeleteOwnTextMessagesInMainThread}),
     decideWith<CreateAttachmentForExistingTextMessagePermissionWatcher>(kMainMessage, kMember),
     "Permission denied: Since there is no permission to update a text message, there is no permission to add an "
     "attachment to it."},
    {"ExistingByAuthorWhoMayNotAttach",
     attachmentDenyInBasicPublic({&RoomPermissions::setCanAttachOrDeleteFilesInOwnTextMessagesInDiscussion}),
     decideWith<CreateAttachmentForExistingTextMessagePermissionWatcher>(kDiscussionMessage, kMember),
     "Permission denied."},
    {"ExistingByOtherMember", nullptr,
     decideWith<CreateAttachmentForExistingTextMessagePermissionWatcher>(kMainMessage, kOtherMember),
     "Permission denied: Requester is not the owner of this text message."},

    // Writing into an upload.
    {"UploadUnknownAttachment", nullptr, decideWith<UploadAttachmentPermissionWatcher>(kUnknownAttachment, kMember),
     "Permission denied: Attachment not found by attachmentId=999."},
    {"UploadByAuthor", nullptr, decideWith<UploadAttachmentPermissionWatcher>(kMainAttachment, kMember),
     "Permission granted."},
    {"UploadByAuthorWithSendFilesOnly",
     attachmentDenyInBasicPublic({&RoomPermissions::setCanAttachOrDeleteFilesInOwnTextMessagesInMainThread}),
     decideWith<UploadAttachmentPermissionWatcher>(kMainAttachment, kMember), "Permission granted."},
    {"UploadByAuthorWithNeither",
     attachmentDenyInBasicPublic({&RoomPermissions::setCanAttachOrDeleteFilesInOwnTextMessagesInDiscussion,
                                  &RoomPermissions::setCanSendFilesIntoRoomInDiscussion}),
     decideWith<UploadAttachmentPermissionWatcher>(kDiscussionAttachment, kMember), "Permission denied."},
    {"UploadByModerator", nullptr, decideWith<UploadAttachmentPermissionWatcher>(kMainAttachment, kModerator),
     "Permission granted."},
    {"UploadIntoOthersAttachment", nullptr,
     decideWith<UploadAttachmentPermissionWatcher>(kMainAttachment, kOtherMember),
     "Permission denied: The requester user is not the owner of this attachment."},
    {"UploadByAdminNonMember", nullptr, decideWith<UploadAttachmentPermissionWatcher>(kPrivateAttachment, kAdmin),
     "Permission denied."},

    // Reading.
    {"DownloadSecondInForeignRoom", nullptr, downloadBy(kOtherMember, {kMainAttachment, kPrivateAttachment}),
     "Permission denied: UserToRoomRelation not found by userId=5 and roomId=20."},
    {"DownloadFirstUnknown", nullptr, downloadBy(kOtherMember, {kUnknownAttachment, kPrivateAttachment}),
     "Permission denied: Attachment not found by attachmentId=999."},
    {"DownloadEmptyList", nullptr, downloadBy(kNonMember, {}), "Permission granted."},
    {"DownloadAllInOwnRooms", nullptr,
     downloadBy(kMember, {kMainAttachment, kPrivateAttachment, kDiscussionAttachment}), "Permission granted."},
    {"DownloadSingleByAdminNonMember", nullptr,
     decideWith<DownloadAttachmentPermissionWatcher>(kPrivateAttachment, kAdmin),
     "Permission denied: UserToRoomRelation not found by userId=1 and roomId=20."},

    // Renaming or deleting.
    {"RenameUnknownAttachment", nullptr,
     decideWith<RenameOrDeleteAttachmentPermissionWatcher>(kUnknownAttachment, kAdmin),
     "Permission denied: Attachment not found by attachmentId=999."},
    {"RenameByAdminNonMember", nullptr,
     decideWith<RenameOrDeleteAttachmentPermissionWatcher>(kPrivateAttachment, kAdmin), "Permission granted."},
    {"RenameByModerator", nullptr, decideWith<RenameOrDeleteAttachmentPermissionWatcher>(kMainAttachment, kModerator),
     "Permission granted."},
    {"RenameByAuthor", nullptr, decideWith<RenameOrDeleteAttachmentPermissionWatcher>(kMainAttachment, kMember),
     "Permission granted."},
    {"RenameByAuthorWhoMayNotAttach",
     attachmentDenyInBasicPublic({&RoomPermissions::setCanAttachOrDeleteFilesInOwnTextMessagesInDiscussion}),
     decideWith<RenameOrDeleteAttachmentPermissionWatcher>(kDiscussionAttachment, kMember), "Permission denied."},
    {"RenameOthersAttachment", nullptr,
     decideWith<RenameOrDeleteAttachmentPermissionWatcher>(kMainAttachment, kOtherMember),
     "Permission denied: The requester user is not the owner of this attachment."},
    {"RenameBySuspendedAdmin", nullptr,
     decideWith<RenameOrDeleteAttachmentPermissionWatcher>(kMainAttachment, kSuspendedAdmin),
     "Permission denied: The requester user is not the owner of this attachment."},

    // Moving: both halves must grant, and a refusal never says why.
    {"MoveByAuthor", nullptr,
     decideWith<MoveAttachmentToAnotherTextMessagePermissionWatcher>(kMainAttachment, kDiscussionMessage, kMember),
     "Permission granted."},
    {"MoveOthersAttachment", nullptr,
     decideWith<MoveAttachmentToAnotherTextMessagePermissionWatcher>(kMainAttachment, kIssue, kOtherMember),
     "Permission denied."},
    {"MoveIntoOthersMessage", nullptr,
     decideWith<MoveAttachmentToAnotherTextMessagePermissionWatcher>(kMainAttachment, kIssue, kMember),
     "Permission denied."},
    {"MoveUnknownAttachment", nullptr,
     decideWith<MoveAttachmentToAnotherTextMessagePermissionWatcher>(kUnknownAttachment, kMainMessage, kMember),
     "Permission denied."},
    {"MoveIntoUnknownMessage", nullptr,
     decideWith<MoveAttachmentToAnotherTextMessagePermissionWatcher>(kMainAttachment, kUnknownMessage, kAdmin),
     "Permission denied."},
};

// Runs the base SetUp before addAttachmentScene, since the added message and attachments refer to
// users, rooms and messages that the base scene creates.
class AttachmentWatchers : public WatcherCaseTest {
protected:
    void SetUp() override
    {
        WatcherCaseTest::SetUp();
        addAttachmentScene(*this);
    }
};

// One test body serves every entry of kAttachmentCases, each of them on a freshly built attachment
// scene.
TEST_P(AttachmentWatchers, Decide)
{
    expectDecision();
}

// watcherCaseName builds one test name per entry, and gtest requires those names to differ, so
// each first field in kAttachmentCases must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, AttachmentWatchers, testing::ValuesIn(kAttachmentCases), watcherCaseName);

// Plain fixture with no case parameter, for tests that build watchers by hand on the same
// attachment scene.
class AttachmentLogging : public WatcherFixture {
protected:
    void SetUp() override
    {
        WatcherFixture::SetUp();
        addAttachmentScene(*this);
    }
};

// An administrator's shortcut comes before the moderator test, so he leaves
// no log line in a room he is not in; an ordinary non-member leaves one.
TEST_F(AttachmentLogging, OnlyANonMemberWhoIsNoAdministratorIsLogged)
{
    // Collects the log messages that the checks below inspect.
    LogCapture log;
    // For the same admin on kPrivateAttachment, renaming is granted and uploading refused; both
    // run before the emptiness check, so a log line from either one fails it.
    EXPECT_TRUE(RenameOrDeleteAttachmentPermissionWatcher(kPrivateAttachment, kAdmin, engine(), nullptr)
                    .permission()
                    .isGranted());
    EXPECT_FALSE(
        UploadAttachmentPermissionWatcher(kPrivateAttachment, kAdmin, engine(), nullptr).permission().isGranted());
    // On failure the captured lines are joined with newlines and printed, showing which watcher
    // logged.
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();

    // kOtherMember is neither admin nor in the private room; exactly one matching line is
    // expected, so a repeated lookup logging the same text would also fail the count.
    EXPECT_FALSE(RenameOrDeleteAttachmentPermissionWatcher(kPrivateAttachment, kOtherMember, engine(), nullptr)
                     .permission()
                     .isGranted());
    EXPECT_EQ(log.count(QStringLiteral("UserToRoomRelation not found by userId=5 and roomId=20.")), 1);
}

// The answer follows the data: a member whose attach and send states are
// taken away loses the upload at once.
TEST_F(AttachmentLogging, UploadAnswerFollowsTheLayers)
{
    // The watcher is built once and permission() is read twice, with the layer change in between.
    UploadAttachmentPermissionWatcher watcher(kMainAttachment, kMember, engine(), nullptr);
    ASSERT_TRUE(watcher.permission().isGranted());
    // Both states are denied because UploadByAuthorWithSendFilesOnly shows that denying only the
    // attach state still grants the upload; kMainAttachment is in the main thread, so the
    // main-thread states are the ones that decide.
    RoomPermissions permissions = RoomPermissions::allGranted();
    permissions.setCanAttachOrDeleteFilesInOwnTextMessagesInMainThread(PermissionState::Denied);
    permissions.setCanSendFilesIntoRoomInMainThread(PermissionState::Denied);
    setBasicPublic(permissions);
    EXPECT_FALSE(watcher.permission().isGranted());
}

} // namespace
} // namespace permission_watchers_test
