#include "../permission_watchers/watcher_fixture.h"

#include "client_server_protocol/src/clone_public_room_request.h"
#include "client_server_protocol/src/create_attachment_request.h"
#include "client_server_protocol/src/create_private_room_request.h"
#include "client_server_protocol/src/create_public_room_request.h"
#include "client_server_protocol/src/create_text_message_request.h"
#include "client_server_protocol/src/delete_text_message_request.h"
#include "client_server_protocol/src/handshake_request.h"
#include "client_server_protocol/src/login_request.h"
#include "client_server_protocol/src/logout_request.h"
#include "client_server_protocol/src/ping_response.h"
#include "client_server_protocol/src/rename_public_room_request.h"
#include "client_server_protocol/src/send_invite_request.h"
#include "client_server_protocol/src/server_error_event.h"
#include "client_server_protocol/src/server_health_request.h"
#include "client_server_protocol/src/set_issue_status_request.h"
#include "client_server_protocol/src/set_public_room_moderator_request.h"
#include "client_server_protocol/src/set_text_message_type_request.h"
#include "client_server_protocol/src/typing_state_broadcast.h"
#include "client_server_protocol/src/update_text_message_request.h"
#include "client_server_protocol/src/user_self_registration_request.h"
#include "client_server_protocol/src/user_session_infos_request.h"
#include "log_capture.h"
#include "network_message_processor/src/permission_checker.h"
#include "permission_watchers/src/room_content/create_text_message_permission_watcher.h"
#include "permission_watchers/src/room_content/set_public_room_moderator_permission_watcher.h"
#include "permission_watchers/src/room_content/update_text_message_permission_watcher.h"
#include "persistent_data_entities/src/session/client_type.h"
#include "qtaux/qtaux_core/src/prime/host_port.h"

#include <memory>

namespace permission_checker_test {

using namespace permission_watchers_test;
namespace csp = client_server_protocol;
using network_message_processor_impl::PermissionChecker;

struct CheckerCase
{
    const char *name;
    qint64 requester;
    std::function<std::unique_ptr<csp::NetworkMessage>()> message;
    // The text a refused client reads, or "Permission granted.".
    std::string expected;
};

void PrintTo(const CheckerCase &checkerCase, std::ostream *out)
{
    *out << checkerCase.name;
}

template<typename Message, typename... Args>
std::function<std::unique_ptr<csp::NetworkMessage>()> message(Args... args)
{
    return [=] { return std::unique_ptr<csp::NetworkMessage>(new Message(args...)); };
}

const std::string kGranted = "Permission granted.";

std::string notDecidable(const char *typeName)
{
    return std::string("Permission denied: PermissionManager: No permission rule for ") + typeName + ".";
}

using PermissionCheckerSceneTest = WatcherFixture;

class PermissionCheckerTest : public WatcherFixture, public testing::WithParamInterface<CheckerCase>
{
};

TEST_P(PermissionCheckerTest, Decides)
{
    const std::unique_ptr<csp::NetworkMessage> request = GetParam().message();
    const Permission permission = PermissionChecker(GetParam().requester, engine()).checkPermission(*request);
    EXPECT_EQ(permission.toString().toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PermissionCheckerTest,
    testing::Values(
        // Granted without a look at the data, even for a user who does not exist.
        CheckerCase{"logoutAlways", kUnknownUser, message<csp::LogoutRequest>(1), kGranted},
        CheckerCase{"inviteWithoutHandler", kNonMember, message<csp::SendInviteRequest>(1, qint64(5), qint64(6)),
                    kGranted},

        // Only the session list of another user needs an administrator.
        CheckerCase{"ownSessions", kMember, message<csp::UserSessionInfosRequest>(1, kMember), kGranted},
        CheckerCase{"ownSessionsOfAMissingUser", kUnknownUser, message<csp::UserSessionInfosRequest>(1, kUnknownUser),
                    kGranted},
        CheckerCase{"othersSessionsAsAdmin", kAdmin, message<csp::UserSessionInfosRequest>(1, kMember), kGranted},
        CheckerCase{"othersSessionsAsMember", kMember, message<csp::UserSessionInfosRequest>(1, kAdmin),
                    "Permission denied."},

        // Lookups that find nothing deny with the engine's not-found text.
        CheckerCase{"updateOfAnUnknownMessage", kAdmin,
                    message<csp::UpdateTextMessageRequest>(1, kUnknownMessage, TextMessageType(TextMessageType::Regular),
                                                           TextMarkupType(TextMarkupType::TextPlain), QStringLiteral("x"),
                                                           QByteArray()),
                    "Permission denied: TextMessage not found by textMessageId=777."},
        CheckerCase{"attachmentToTheLastMessageOfAnEmptyRoom", kMember,
                    message<csp::CreateAttachmentRequest>(1, kPrivateRoom, qint64(-1), QStringLiteral("a.txt"),
                                                          qint64(3)),
                    "Permission denied: TextMessage not found by textMessageId=-1."},
        CheckerCase{"attachmentToAnUnknownMessage", kMember,
                    message<csp::CreateAttachmentRequest>(1, kPublicRoom, kUnknownMessage, QStringLiteral("a.txt"),
                                                          qint64(3)),
                    "Permission denied: TextMessage not found by textMessageId=777."},

        // Rules this server cannot decide yet are refused, administrators included.
        CheckerCase{"adminActionStaysDenied", kAdmin, message<csp::ServerHealthRequest>(1),
                    notDecidable("ServerHealthRequest")},
        CheckerCase{"attachmentToAFoundMessage", kMember,
                    message<csp::CreateAttachmentRequest>(1, kPublicRoom, kMainMessage, QStringLiteral("a.txt"),
                                                          qint64(3)),
                    notDecidable("CreateAttachmentRequest")},
        CheckerCase{"messageWithoutTextCarriesAttachments", kAdmin,
                    message<csp::CreateTextMessageRequest>(1, kPublicRoom, qint64(0),
                                                           TextMessageType(TextMessageType::Regular),
                                                           TextMarkupType(TextMarkupType::TextPlain), QString(),
                                                           QByteArray()),
                    notDecidable("CreateTextMessageRequest")},

        // Decided by the room's watchers from the message's fields.
        CheckerCase{"typingByAMember", kMember, message<csp::TypingStateBroadcast>(kMember, kPublicRoom, true, qint64(-1)),
                    kGranted},
        CheckerCase{"renameByTheModerator", kModerator,
                    message<csp::RenamePublicRoomRequest>(1, kPublicRoom, QStringLiteral("New")), kGranted},
        CheckerCase{"cloneByTheModerator", kModerator,
                    message<csp::ClonePublicRoomRequest>(1, kPublicRoom, QStringLiteral("Copy")), kGranted},
        CheckerCase{"deleteOwnMessage", kMember, message<csp::DeleteTextMessageRequest>(1, kMainMessage), kGranted},
        CheckerCase{"issueStatusByTheAssignee", kMember,
                    message<csp::SetIssueStatusRequest>(1, kIssue, IssueStatus(IssueStatus::Done)), kGranted},
        CheckerCase{"privateRoomWithAnotherUser", kMember, message<csp::CreatePrivateRoomRequest>(1, kOtherMember),
                    kGranted},
        CheckerCase{"publicRoomByAMember", kMember, message<csp::CreatePublicRoomRequest>(1, QStringLiteral("R")),
                    kGranted}),
    [](const testing::TestParamInfo<CheckerCase> &info) { return std::string(info.param.name); });

// Where a refusal comes from a watcher, the checker must hand it the message's
// fields in the right places: its decision equals the watcher's own for the
// same subject, granted and denied alike.
TEST_F(PermissionCheckerSceneTest, CheckerPassesTheMessageFieldsToTheWatchers)
{
    struct Case
    {
        const char *name;
        qint64 requester;
        std::unique_ptr<csp::NetworkMessage> message;
        std::function<Permission()> watcher;
        bool granted;
    };
    // Discussions closed: where a message goes decides.
    setBasicPublic(with(RoomPermissions::allGranted(), &RoomPermissions::setCanSendTextMessagesInDiscussion,
                        PermissionState::Denied));
    std::vector<Case> cases;
    cases.push_back({"typingOutsideTheRoom", kNonMember,
                     std::make_unique<csp::TypingStateBroadcast>(kNonMember, kPublicRoom, true, qint64(-1)),
                     [&] {
                         return CreateTextMessagePermissionWatcher(kPublicRoom, false, kNonMember, engine(), nullptr)
                             .permission();
                     },
                     false});
    cases.push_back({"moderatorByTheModerator", kModerator,
                     std::make_unique<csp::SetPublicRoomModeratorRequest>(1, kPublicRoom, kMember, true),
                     [&] {
                         return SetPublicRoomModeratorPermissionWatcher(kPublicRoom, kMember, true, kModerator, engine(),
                                                                        nullptr)
                             .permission();
                     },
                     true});
    cases.push_back({"moderatorByAMember", kMember,
                     std::make_unique<csp::SetPublicRoomModeratorRequest>(1, kPublicRoom, kOtherMember, true),
                     [&] {
                         return SetPublicRoomModeratorPermissionWatcher(kPublicRoom, kOtherMember, true, kMember,
                                                                        engine(), nullptr)
                             .permission();
                     },
                     false});
    cases.push_back({"issueInADiscussion", kOtherMember,
                     std::make_unique<csp::CreateTextMessageRequest>(
                         1, kPublicRoom, kMainMessage, TextMessageType(TextMessageType::Issue),
                         TextMarkupType(TextMarkupType::TextPlain), QStringLiteral("x"), QByteArray()),
                     [&] {
                         return CreateTextMessagePermissionWatcher(kPublicRoom, true,
                                                                   TextMessageType(TextMessageType::Issue),
                                                                   kOtherMember, engine(), nullptr)
                             .permission();
                     },
                     false});
    cases.push_back({"regularInTheMainThread", kOtherMember,
                     std::make_unique<csp::CreateTextMessageRequest>(
                         1, kPublicRoom, qint64(0), TextMessageType(TextMessageType::Regular),
                         TextMarkupType(TextMarkupType::TextPlain), QStringLiteral("x"), QByteArray()),
                     [&] {
                         return CreateTextMessagePermissionWatcher(kPublicRoom, false,
                                                                   TextMessageType(TextMessageType::Regular),
                                                                   kOtherMember, engine(), nullptr)
                             .permission();
                     },
                     true});
    cases.push_back({"retypeToAnIssue", kMember,
                     std::make_unique<csp::SetTextMessageTypeRequest>(1, kMainMessage,
                                                                      TextMessageType(TextMessageType::Issue)),
                     [&] {
                         return UpdateTextMessagePermissionWatcher(kMainMessage, TextMessageType(TextMessageType::Issue),
                                                                   kMember, engine(), nullptr)
                             .permission();
                     },
                     true});
    cases.push_back({"updateKeepingTheType", kOtherMember,
                     std::make_unique<csp::UpdateTextMessageRequest>(
                         1, kMainMessage, TextMessageType(TextMessageType::Regular),
                         TextMarkupType(TextMarkupType::TextPlain), QStringLiteral("x"), QByteArray()),
                     [&] {
                         return UpdateTextMessagePermissionWatcher(kMainMessage, kOtherMember, engine(), nullptr)
                             .permission();
                     },
                     false});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Permission permission = PermissionChecker(c.requester, engine()).checkPermission(*c.message);
        EXPECT_EQ(permission, c.watcher());
        EXPECT_EQ(permission.isGranted(), c.granted) << permission.toString().toStdString();
    }
}

// Responses, events and pre-login requests are no actions of a logged-in
// user: denied with the message in the reason and a warning, and a message
// that carries secrets shows only its type name.
TEST_F(PermissionCheckerSceneTest, CheckerRefusesMessagesItDoesNotKnow)
{
    struct Case
    {
        std::unique_ptr<csp::NetworkMessage> message;
        QString shown;
    };
    std::vector<Case> cases;
    cases.push_back({std::make_unique<csp::PingResponse>(3, 10, 20), csp::PingResponse(3, 10, 20).toString()});
    cases.push_back({std::make_unique<csp::ServerErrorEvent>(QStringLiteral("boom")),
                     csp::ServerErrorEvent(QStringLiteral("boom")).toString()});
    cases.push_back({std::make_unique<csp::HandshakeRequest>(1, 21, HostPort(QStringLiteral("h"), 1), QList<qint16>{}),
                     csp::HandshakeRequest(1, 21, HostPort(QStringLiteral("h"), 1), QList<qint16>{}).toString()});
    cases.push_back({std::make_unique<csp::LoginRequest>(1, QStringLiteral("user4"), QStringLiteral("secret-pw"),
                                                         ClientType(ClientType::Windows), QString(), false),
                     QString()});
    cases.push_back({std::make_unique<csp::UserSelfRegistrationRequest>(1, QStringLiteral("new"),
                                                                        QStringLiteral("secret-pw"),
                                                                        QStringLiteral("a@b.c"), QStringLiteral("1234")),
                     QStringLiteral("UserSelfRegistrationRequest")});
    for (const Case &c : cases) {
        const QString shown = c.shown.isEmpty() ? c.message->toLogString() : c.shown;
        SCOPED_TRACE(shown.toStdString());
        LogCapture log;
        const Permission permission = PermissionChecker(kAdmin, engine()).checkPermission(*c.message);
        EXPECT_FALSE(permission.isGranted());
        EXPECT_EQ(permission.reason(), QStringLiteral("PermissionManager: Unexpected NetworkMessage: ") + shown);
        EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Unexpected NetworkMessage: ") + shown));
        EXPECT_FALSE(permission.reason().contains(QStringLiteral("secret-pw")));
        EXPECT_FALSE(log.contains(QtWarningMsg, QStringLiteral("secret-pw")));
    }
}

} // namespace permission_checker_test
