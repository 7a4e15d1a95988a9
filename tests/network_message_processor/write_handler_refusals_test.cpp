// Every write handler run into a refusal of what it writes: the answer
// carries the refusal in its error, nothing is stored and no engine event
// (the source of every broadcast) goes out. The handlers run without the
// permission check, as the web API runs them, so that the refusals of the
// handlers and of the engine themselves are what answers.

#include "log_capture.h"
#include "room_message_test_support.h"

#include "client_server_protocol/administration_and_options/force_user_to_change_its_password_request.h"
#include "client_server_protocol/administration_and_options/set_user_admin_role_request.h"
#include "client_server_protocol/attachment/delete_attachment_request.h"
#include "client_server_protocol/attachment/move_attachment_to_another_text_message_request.h"
#include "client_server_protocol/attachment/rename_attachment_request.h"
#include "client_server_protocol/attachment/set_attachment_file_checksum_request.h"
#include "client_server_protocol/attachment/set_attachment_thumbnail_request.h"
#include "client_server_protocol/attachment/update_attachment_state_request.h"
#include "client_server_protocol/permissions/set_personal_global_permissions_request.h"
#include "client_server_protocol/permissions/set_personal_room_permissions_request.h"
#include "client_server_protocol/permissions/set_specific_room_permissions_request.h"
#include "client_server_protocol/room/add_user_to_public_room_request.h"
#include "client_server_protocol/room/add_user_to_public_rooms_request.h"
#include "client_server_protocol/room/clear_chat_history_request.h"
#include "client_server_protocol/room/clone_public_room_request.h"
#include "client_server_protocol/room/create_private_room_request.h"
#include "client_server_protocol/room/create_public_room_request.h"
#include "client_server_protocol/room/delete_room_request.h"
#include "client_server_protocol/room/remove_user_from_public_room_request.h"
#include "client_server_protocol/room/rename_public_room_request.h"
#include "client_server_protocol/room/set_auto_add_new_users_to_room_request.h"
#include "client_server_protocol/room/set_can_users_self_add_to_room_request.h"
#include "client_server_protocol/room/set_can_users_self_remove_from_room_request.h"
#include "client_server_protocol/room/set_public_room_moderator_request.h"
#include "client_server_protocol/room/set_room_archived_request.h"
#include "client_server_protocol/room/set_room_notifications_muted_request.h"
#include "client_server_protocol/room/set_room_pinned_request.h"
#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/session/handshake_response.h"
#include "client_server_protocol/text_message/create_text_message_request.h"
#include "client_server_protocol/text_message/create_text_message_response.h"
#include "client_server_protocol/text_message/delete_text_message_request.h"
#include "client_server_protocol/text_message/set_issue_assignees_request.h"
#include "client_server_protocol/text_message/set_issue_status_request.h"
#include "client_server_protocol/text_message/set_issue_type_request.h"
#include "client_server_protocol/text_message/set_meeting_date_time_duration_request.h"
#include "client_server_protocol/text_message/set_text_message_priority_request.h"
#include "client_server_protocol/text_message/set_text_message_type_request.h"
#include "client_server_protocol/text_message/set_text_message_user_reaction_request.h"
#include "client_server_protocol/text_message/set_text_messages_read_timestamps_request.h"
#include "client_server_protocol/text_message/text_message_created_event.h"
#include "client_server_protocol/text_message/update_text_message_request.h"
#include "client_server_protocol/user/set_user_name_request.h"
#include "client_server_protocol/user/set_user_password_request.h"
#include "client_server_protocol/user/set_user_picture_request.h"
#include "client_server_protocol/user/set_user_profile_fields_request.h"
#include "client_server_protocol/user/set_user_status_request.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/permissions/global_permissions.h"
#include "persistent_data_entities/permissions/room_permissions.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/text_message/date_time_duration.h"
#include "persistent_data_entities/user/user_picture_properties.h"
#include "persistent_data_entities/user/user_properties.h"
#include "qtaux/qtaux_core/serialization/arg_map.h"

#include <functional>

namespace write_handler_refusals_test {

using namespace client_server_protocol;

// Fixture with two public rooms, a top-level message and a comment in one, a top-level message in
// the other and an attachment, plus a counter of engine events that every refused write must leave
// at zero.
class WriteHandlerRefusalsTest : public room_message_test::RoomMessageFixture
{
protected:
    // An id that none of the rooms, messages, attachments or users made in the setup carries; the
    // not-found texts below embed it.
    static constexpr qint64 kMissing = 999999;

    void SetUp() override
    {
        // The base fixture runs first: it provides the engine and the users these rooms are built
        // from.
        RoomMessageFixture::SetUp();
        // general: alice (moderator) and bob; other: alice and carol.
        m_general = createPublicRoom(QStringLiteral("general"), {kAlice, kBob});
        m_other = createPublicRoom(QStringLiteral("other"), {kAlice, kCarol});
        m_topLevel = postMessage(kAlice, m_general, QStringLiteral("top"));
        // Bob's comment under alice's top-level message; the cases use it as a parent that is not
        // top level.
        m_comment = postMessage(kBob, m_general, QStringLiteral("comment"), m_topLevel);
        m_otherTopLevel = postMessage(kAlice, m_other, QStringLiteral("elsewhere"));
        // createNewAttachment returns the created attachment; a positive id shows the setup worked
        // before any case relies on it.
        m_attachmentId =
            m_engine->attachmentEngine()->createNewAttachment(m_topLevel, QStringLiteral("a.txt"), 10).attachmentId();
        ASSERT_GT(m_attachmentId, 0);
        // The engine is also the context object, so the connection goes away with the engine; the
        // counter is reset before each case.
        QObject::connect(m_engine.get(), &Engine::engineEvent, m_engine.get(),
                         [this](const EngineEvent &) { ++m_engineEventCount; });
    }

    // Read live from the engine, so a snapshot and its later check compare real counts.
    qint64 textMessageCount() { return m_engine->textMessageEngine()->textMessageCount(); }

    qint64 m_general = 0;
    qint64 m_other = 0;
    qint64 m_topLevel = 0;
    qint64 m_comment = 0;
    qint64 m_otherTopLevel = 0;
    qint64 m_attachmentId = 0;
    // Events since the last reset; the case loop checks it only after the engine's pass has ended.
    int m_engineEventCount = 0;
};

TEST_F(WriteHandlerRefusalsTest, EveryWriteHandlerAnswersARefusalAsAnErrorAndChangesNothing)
{
    // One refused write: a name for the trace, a factory that builds the request for a given
    // request id, the expected error text, and an optional extra check that defaults to nothing.
    struct Case
    {
        const char *name;
        std::function<std::unique_ptr<Request>(qint32 requestId)> request;
        // The error text the answer must carry.
        std::function<QString()> error;
        // A check that the refused write left no trace beyond the event count.
        std::function<void()> expectNothingStored = [] {};
    };
    // Creates a message or comment with an empty properties blob; creation accepts an empty blob,
    // as the accepted comment in the protocol test shows, so these refusals come from the room and
    // the parent alone.
    const auto createText = [this](qint32 r, qint64 roomId, qint64 parentId) {
        return std::make_unique<CreateTextMessageRequest>(r, roomId, parentId, TextMessageType::Regular,
                                                          TextMarkupType::TextPlain, QStringLiteral("refused"),
                                                          QByteArray());
    };
    // Snapshots the message count when the case list is built, before any case runs; this holds
    // because every case checked before also left the count unchanged.
    const auto noNewMessage = [this] {
        return [this, count = textMessageCount()] { EXPECT_EQ(textMessageCount(), count); };
    };
    // The same snapshot idea for the stored top-level message, compared whole after each edit
    // case.
    const auto topLevelUnchanged = [this] {
        return [this, stored = storedMessage(m_topLevel)] { EXPECT_EQ(storedMessage(m_topLevel), stored); };
    };
    const auto malformedProperties = [] { return QStringLiteral("The text message properties cannot be read."); };
    // Starts from a valid serialized default properties blob and changes one entry, so the blob
    // still reads as an ArgMap and the refusal comes from that entry's value alone.
    ArgMap priorityMap;
    ASSERT_TRUE(ArgMap::fromByteArray(TextMessageProperties().toByteArray(), &priorityMap));
    priorityMap.setInt8(1, 9);
    const QByteArray priorityPastEnumeration = priorityMap.toByteArray();
    const auto roomNotFound = [] { return QStringLiteral("Room not found by roomId=%1.").arg(kMissing); };
    const auto messageNotFound = [] { return QStringLiteral("TextMessage not found by textMessageId=%1.").arg(kMissing); };
    const auto attachmentNotFound = [] { return QStringLiteral("Attachment not found by attachmentId=%1.").arg(kMissing); };
    const auto userNotFound = [] { return QStringLiteral("User not found by userId=%1.").arg(kMissing); };
    // Returns an error builder for the given user and room, so several cases share the text with
    // their own ids.
    const auto relationNotFound = [this](qint64 userId, qint64 roomId) {
        return [userId, roomId] {
            return QStringLiteral("UserToRoomRelation not found by userId=%1 and roomId=%2.").arg(userId).arg(roomId);
        };
    };
    // The cases run in this order on one shared scene; since none may change anything, the order
    // matters only for the snapshots taken while this list is built.
    const std::vector<Case> cases{
        // Text messages.
        {"comment under a comment", [&](qint32 r) { return createText(r, m_general, m_comment); },
         [this] { return QStringLiteral("Top level TextMessage expected by textMessageId=%1.").arg(m_comment); },
         noNewMessage()},
        {"comment under a missing message", [&](qint32 r) { return createText(r, m_general, kMissing); },
         messageNotFound, noNewMessage()},
        {"comment under a message of another room", [&](qint32 r) { return createText(r, m_general, m_otherTopLevel); },
         [this] {
             // The parent exists but lives in the other room, so the room check refuses it, not
             // the top-level check.
             return QStringLiteral("Parent TextMessage is in another room, parentTextMessageId=%1.")
                 .arg(m_otherTopLevel);
         },
         noNewMessage()},
        {"message in a missing room", [&](qint32 r) { return createText(r, kMissing, 0); }, roomNotFound,
         noNewMessage()},
        {"message with properties that are no properties blob",
         [this](qint32 r) {
             // A two-byte blob that cannot be read as properties; creation refuses it even though
             // it accepts an empty one.
             return std::make_unique<CreateTextMessageRequest>(r, m_general, 0, TextMessageType::Regular,
                                                               TextMarkupType::TextPlain, QStringLiteral("refused"),
                                                               QByteArray("\x01\x02"));
         },
         malformedProperties, noNewMessage()},
        {"edit with an empty properties blob",
         [this](qint32 r) {
             // Unlike creation, an edit refuses an empty blob, with the same text as an unreadable
             // one.
             return std::make_unique<UpdateTextMessageRequest>(r, m_topLevel, TextMessageType::Regular,
                                                               TextMarkupType::TextPlain, QStringLiteral("changed"),
                                                               QByteArray());
         },
         malformedProperties, topLevelUnchanged()},
        {"edit with a priority past its enumeration",
         [this, &priorityPastEnumeration](qint32 r) {
             // The blob parses, but the entry past its enumeration is refused with the same
             // unreadable-properties text.
             return std::make_unique<UpdateTextMessageRequest>(r, m_topLevel, TextMessageType::Regular,
                                                               TextMarkupType::TextPlain, QStringLiteral("changed"),
                                                               priorityPastEnumeration);
         },
         malformedProperties, topLevelUnchanged()},
        {"deletion of a missing message",
         [](qint32 r) { return std::make_unique<DeleteTextMessageRequest>(r, kMissing); }, messageNotFound},
        {"update of a missing message",
         [](qint32 r) {
             // A valid default blob, so the missing message is the only reason left for a refusal.
             return std::make_unique<UpdateTextMessageRequest>(r, kMissing, TextMessageType::Regular,
                                                               TextMarkupType::TextPlain, QStringLiteral("x"),
                                                               TextMessageProperties().toByteArray());
         },
         messageNotFound},
        {"issue type of a missing message",
         [](qint32 r) { return std::make_unique<SetIssueTypeRequest>(r, kMissing, IssueType::Bug); }, messageNotFound},
        {"issue status of a missing message",
         [](qint32 r) { return std::make_unique<SetIssueStatusRequest>(r, kMissing, IssueStatus::InProgress); },
         messageNotFound},
        {"assignees of a missing message",
         [](qint32 r) { return std::make_unique<SetIssueAssigneesRequest>(r, kMissing, FlatSet<qint64>{1}); },
         messageNotFound},
        {"priority of a missing message",
         [](qint32 r) {
             return std::make_unique<SetTextMessagePriorityRequest>(r, kMissing, TextMessagePriority::High);
         },
         messageNotFound},
        {"type of a missing message",
         [](qint32 r) { return std::make_unique<SetTextMessageTypeRequest>(r, kMissing, TextMessageType::Issue); },
         messageNotFound},
        {"meeting of a missing message",
         [](qint32 r) {
             return std::make_unique<SetMeetingDateTimeDurationRequest>(r, kMissing, DateTimeDuration(1, 2));
         },
         messageNotFound},
        {"reaction to a missing message",
         [](qint32 r) { return std::make_unique<SetTextMessageUserReactionRequest>(r, kMissing, QStringLiteral("+")); },
         messageNotFound},
        {"read mark of a missing message",
         [](qint32 r) {
             // The missing message is the only one to mark; the second list stays empty.
             return std::make_unique<SetTextMessagesReadTimestampsRequest>(r, QList<qint64>{kMissing}, QList<qint64>());
         },
         messageNotFound},
        {"read mark in a room the reader is not in",
         [this](qint32 r) {
             // Bob is not in the other room, so marking its message as read fails the relation
             // check, not the existence check.
             return std::make_unique<SetTextMessagesReadTimestampsRequest>(r, QList<qint64>{m_otherTopLevel},
                                                                           QList<qint64>());
         },
         [this] {
             return QStringLiteral("Cannot set read timestamp because the reader is not related to the room of the "
                                   "text message with textMessageId=%1.")
                 .arg(m_otherTopLevel);
         },
         [this] {
             // Bob's timestamp must not appear among that message's read timestamps.
             EXPECT_FALSE(storedMessage(m_otherTopLevel).properties().textMessageReadTimestamps().contains(kBob));
         }},
        // Rooms and memberships.
        {"member added again",
         [this](qint32 r) { return std::make_unique<AddUserToPublicRoomRequest>(r, kBob, m_general); },
         [this] {
             // Bob has been a member of general since the setup.
             return QStringLiteral("UserToRoomRelation already exists with userId=%1 and roomId=%2.")
                 .arg(kBob)
                 .arg(m_general);
         }},
        {"member added to a missing room",
         [](qint32 r) { return std::make_unique<AddUserToPublicRoomRequest>(r, kDave, kMissing); }, roomNotFound},
        {"missing user added to a room",
         [this](qint32 r) { return std::make_unique<AddUserToPublicRoomRequest>(r, kMissing, m_general); },
         userNotFound},
        {"member added to a room and a missing one",
         [this](qint32 r) {
             // All or nothing: the missing room refuses the whole request, and dave must not have
             // been added to general along the way.
             return std::make_unique<AddUserToPublicRoomsRequest>(r, kDave, FlatSet<qint64>{m_general, kMissing});
         },
         roomNotFound, [this] { EXPECT_TRUE(relation(kDave, m_general).isNull()); }},
        {"member added to rooms, one of which he is in",
         [this](qint32 r) {
             // Carol is already in other, and the error names that room; general, though valid,
             // must not gain her.
             return std::make_unique<AddUserToPublicRoomsRequest>(r, kCarol, FlatSet<qint64>{m_general, m_other});
         },
         [this] {
             return QStringLiteral("UserToRoomRelation already exists with userId=%1 and roomId=%2.")
                 .arg(kCarol)
                 .arg(m_other);
         },
         [this] { EXPECT_TRUE(relation(kCarol, m_general).isNull()); }},
        {"non-member removed",
         [this](qint32 r) { return std::make_unique<RemoveUserFromPublicRoomRequest>(r, kDave, m_general); },
         [] { return QStringLiteral("User already removed from room"); }},
        {"deletion of a missing room", [](qint32 r) { return std::make_unique<DeleteRoomRequest>(r, kMissing); },
         roomNotFound},
        {"renaming of a missing room",
         [](qint32 r) { return std::make_unique<RenamePublicRoomRequest>(r, kMissing, QStringLiteral("n")); },
         roomNotFound},
        {"auto-add flag of a missing room",
         [](qint32 r) { return std::make_unique<SetAutoAddNewUsersToRoomRequest>(r, kMissing, true); }, roomNotFound},
        {"self-add flag of a missing room",
         [](qint32 r) { return std::make_unique<SetCanUsersSelfAddToRoomRequest>(r, kMissing, true); }, roomNotFound},
        {"self-remove flag of a missing room",
         [](qint32 r) { return std::make_unique<SetCanUsersSelfRemoveFromRoomRequest>(r, kMissing, true); },
         roomNotFound},
        {"pinning a room one is not in",
         [this](qint32 r) { return std::make_unique<SetRoomPinnedRequest>(r, m_other, true); },
         relationNotFound(kBob, m_other)},
        {"archiving a room one is not in",
         [this](qint32 r) { return std::make_unique<SetRoomArchivedRequest>(r, m_other, true); },
         relationNotFound(kBob, m_other)},
        {"muting a room one is not in",
         [this](qint32 r) { return std::make_unique<SetRoomNotificationsMutedRequest>(r, m_other, true); },
         relationNotFound(kBob, m_other)},
        {"moderator who is no member",
         [this](qint32 r) { return std::make_unique<SetPublicRoomModeratorRequest>(r, m_general, kDave, true); },
         relationNotFound(kDave, m_general)},
        {"private room with a missing user",
         [](qint32 r) { return std::make_unique<CreatePrivateRoomRequest>(r, kMissing); },
         [] { return QStringLiteral("Cannot create room in database."); }},
        {"private room with oneself", [](qint32 r) { return std::make_unique<CreatePrivateRoomRequest>(r, kBob); },
         [] { return QStringLiteral("Cannot create room in database."); },
         [this] { EXPECT_EQ(m_engine->roomEngine()->selectRoomsByUserId(kBob).size(), 1); }},
        {"clone of a missing room",
         [](qint32 r) { return std::make_unique<ClonePublicRoomRequest>(r, kMissing, QStringLiteral("c")); },
         roomNotFound},
        {"public room without a name",
         [](qint32 r) { return std::make_unique<CreatePublicRoomRequest>(r, QStringLiteral("  ")); },
         [] { return QStringLiteral("Room name is empty."); }},
        {"history of a missing room",
         [](qint32 r) { return std::make_unique<ClearChatHistoryRequest>(r, kMissing, qint64(1000)); }, roomNotFound},
        // Attachments.
        {"move of a missing attachment",
         [this](qint32 r) {
             // The target message exists, so only the missing attachment can cause the refusal.
             return std::make_unique<MoveAttachmentToAnotherTextMessageRequest>(r, kMissing, m_topLevel);
         },
         attachmentNotFound},
        {"move into a missing message",
         [this](qint32 r) {
             // The attachment exists and the target message does not.
             return std::make_unique<MoveAttachmentToAnotherTextMessageRequest>(r, m_attachmentId, kMissing);
         },
         messageNotFound,
         [this] {
             // The refused move leaves the attachment on its top-level message.
             EXPECT_EQ(m_engine->attachmentEngine()->findAttachmentByAttachmentId(m_attachmentId).textMessageId(),
                       m_topLevel);
         }},
        {"renaming of a missing attachment",
         [](qint32 r) { return std::make_unique<RenameAttachmentRequest>(r, kMissing, QStringLiteral("b.txt")); },
         [] { return QStringLiteral("Attachment not found by attachmentId=%1.").arg(kMissing); }},
        {"thumbnail of a missing attachment",
         [](qint32 r) { return std::make_unique<SetAttachmentThumbnailRequest>(r, kMissing, QByteArray("jpeg")); },
         attachmentNotFound},
        {"deletion of a missing attachment",
         [](qint32 r) { return std::make_unique<DeleteAttachmentRequest>(r, kMissing); }, attachmentNotFound},
        {"checksum of a missing attachment",
         [](qint32 r) { return std::make_unique<SetAttachmentFileChecksumRequest>(r, kMissing, QByteArray(20, 'x')); },
         [] { return QStringLiteral("Attachment not found by attachmentId."); }},
        {"state of a missing attachment",
         [](qint32 r) { return std::make_unique<UpdateAttachmentStateRequest>(r, kMissing, AttachmentState::Initial); },
         [] { return QStringLiteral("Attachment not found by attachmentId."); }},
        // Users and permissions.
        {"name of a missing user",
         [](qint32 r) { return std::make_unique<SetUserNameRequest>(r, kMissing, QStringLiteral("newname")); },
         userNotFound},
        {"password of a missing user",
         [](qint32 r) {
             // The expected refusal is the missing user, whatever the two password strings.
             return std::make_unique<SetUserPasswordRequest>(r, kMissing, QStringLiteral("a"), QStringLiteral("b"));
         },
         userNotFound},
        {"picture of a missing user",
         [](qint32 r) {
             return std::make_unique<SetUserPictureRequest>(r, kMissing, QByteArray("png"), UserPictureProperties());
         },
         userNotFound},
        {"profile of a missing user",
         [](qint32 r) { return std::make_unique<SetUserProfileFieldsRequest>(r, kMissing, UserProperties()); },
         userNotFound},
        {"status of a missing user",
         [](qint32 r) { return std::make_unique<SetUserStatusRequest>(r, kMissing, UserStatus::Suspended); },
         userNotFound},
        {"role of a missing user",
         [](qint32 r) { return std::make_unique<SetUserAdminRoleRequest>(r, kMissing, true); }, userNotFound},
        {"password reset of a missing user",
         [](qint32 r) { return std::make_unique<ForceUserToChangeItsPasswordRequest>(r, kMissing); }, userNotFound},
        {"global permissions of a missing user",
         [](qint32 r) {
             // A default permissions value; only the user id is wrong.
             return std::make_unique<SetPersonalGlobalPermissionsRequest>(r, kMissing, GlobalPermissions());
         },
         userNotFound},
        {"room permissions of a non-member",
         [this](qint32 r) {
             // Dave exists but is no member of general, so the refusal is the missing relation.
             return std::make_unique<SetPersonalRoomPermissionsRequest>(r, kDave, m_general, RoomPermissions());
         },
         relationNotFound(kDave, m_general)},
        {"permissions of a missing room",
         [](qint32 r) { return std::make_unique<SetSpecificRoomPermissionsRequest>(r, kMissing, RoomPermissions()); },
         roomNotFound},
    };
    for (const Case &c : cases) {
        // Names the case in every failure inside this iteration.
        SCOPED_TRACE(c.name);
        // A fresh capture per case, so the log entries of one refusal are not blamed on the next.
        const LogCapture log;
        m_engineEventCount = 0;
        const std::unique_ptr<Request> request = c.request(nextRequestId());
        // Bob is the acting user; the pin, archive, mute and read-mark cases fail on his relation
        // to the other room.
        const std::unique_ptr<Response> response = runDirectAs<Response>(*request, kBob);
        ASSERT_TRUE(response);
        // Every refusal uses the common error code; only the text tells the cases apart.
        EXPECT_EQ(response->error().errorCode(), ResponseErrorCode::CommonError);
        EXPECT_EQ(response->error().errorText(), c.error());
        // Runs after the answer, against the snapshots taken before the loop or against live
        // state.
        c.expectNothingStored();
        // A client's mistake or stale view is no fault of the server.
        for (const LogCapture::Entry &entry : log.entries()) {
            EXPECT_NE(entry.type, QtCriticalMsg) << entry.message.toStdString();
        }
        // Whatever the engine would announce to the clients.
        EXPECT_TRUE(waitUntilPassEnds(m_engine.get()));
        // Counted only after the engine's pass has ended, so an event queued by the write would
        // not be missed.
        EXPECT_EQ(m_engineEventCount, 0);
    }
    // The scene itself is as it was.
    EXPECT_FALSE(storedMessage(m_topLevel).isNull());
    EXPECT_FALSE(storedMessage(m_comment).isNull());
    EXPECT_FALSE(relation(kBob, m_general).isNull());
}

TEST_F(WriteHandlerRefusalsTest, RefusedCommentOverTheProtocolIsAnsweredWithTheEnginesTextAndNotAnnounced)
{
    // Bob sends over the protocol while alice listens on her own connection.
    processor_test::ProtocolClient *bob = loggedIn(QStringLiteral("bob"));
    // Events reach only connections that completed the handshake.
    processor_test::ProtocolClient *alice = connectProtocolClient();
    // Alice does the handshake and login herself; the login must succeed before she can receive
    // events.
    ASSERT_TRUE(alice->ask<HandshakeResponse>(HandshakeRequest(nextRequestId(), 21, HostPort(), {}),
                                              NetworkMessageType::HandshakeResponse));
    const auto login = alice->ask<LoginResponse>(LoginRequest(nextRequestId(), QStringLiteral("alice"),
                                                              QStringLiteral("alice-password"), ClientType::Windows,
                                                              QString(), false),
                                                 NetworkMessageType::LoginResponse);
    ASSERT_TRUE(login && login->status() == LoginResponseStatus::Success);
    const LogCapture log;
    // This time bob's comment under his own comment goes through the full pipeline, permission
    // check included.
    const std::unique_ptr<CreateTextMessageResponse> refused = bob->ask<CreateTextMessageResponse>(
        CreateTextMessageRequest(nextRequestId(), m_general, m_comment, TextMessageType::Regular,
                                 TextMarkupType::TextPlain, QStringLiteral("under a comment"), QByteArray()),
        NetworkMessageType::CreateTextMessageResponse);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error().errorText(),
              QStringLiteral("Top level TextMessage expected by textMessageId=%1.").arg(m_comment));
    // A refused creation reports -1 as the new message's id.
    EXPECT_EQ(refused->createdTextMessageId(), -1);

    // The next accepted comment is the first thing alice hears of: the
    // refused one was never announced.
    const std::unique_ptr<CreateTextMessageResponse> accepted = bob->ask<CreateTextMessageResponse>(
        CreateTextMessageRequest(nextRequestId(), m_general, m_topLevel, TextMessageType::Regular,
                                 TextMarkupType::TextPlain, QStringLiteral("under the top"), QByteArray()),
        NetworkMessageType::CreateTextMessageResponse);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->error().errorCode(), ResponseErrorCode::NoError);
    EXPECT_FALSE(storedMessage(accepted->createdTextMessageId()).isNull());
    // take returns the first created event alice received; since its id is the accepted one's, no
    // event for the refused comment came before it.
    const auto created = alice->take<TextMessageCreatedEvent>(NetworkMessageType::TextMessageCreatedEvent);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->textMessage().textMessageId(), accepted->createdTextMessageId());
}

} // namespace write_handler_refusals_test
