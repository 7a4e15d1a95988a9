/*
 * Drives the permission administration handlers through the handler fixture and checks what they
 * store. The fixture makes an admin, an ordinary member and one public room in which only the
 * member holds a membership, flagged moderator and muted. One test sets each basic layer as the
 * admin and reads it back as the member. Another sends unknown room, user and membership targets
 * and expects not-found errors with no state changed. The last checks that specific and personal
 * changes replace just the permissions, keep every other field and move the modification time.
 */
#include "client_server_protocol/permissions/basic_global_permissions_request.h"
#include "client_server_protocol/permissions/basic_global_permissions_response.h"
#include "client_server_protocol/permissions/basic_private_room_permissions_request.h"
#include "client_server_protocol/permissions/basic_private_room_permissions_response.h"
#include "client_server_protocol/permissions/basic_public_room_permissions_request.h"
#include "client_server_protocol/permissions/basic_public_room_permissions_response.h"
#include "client_server_protocol/permissions/set_basic_global_permissions_request.h"
#include "client_server_protocol/permissions/set_basic_private_room_permissions_request.h"
#include "client_server_protocol/permissions/set_basic_public_room_permissions_request.h"
#include "client_server_protocol/permissions/set_personal_global_permissions_request.h"
#include "client_server_protocol/permissions/set_personal_room_permissions_request.h"
#include "client_server_protocol/permissions/set_specific_room_permissions_request.h"
#include "engine/engine_error.h"
#include "engine/room_engine.h"
#include "engine/server_property_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "handler_test_support.h"
#include "persistent_data_entities/permissions/global_permissions.h"
#include "persistent_data_entities/permissions/room_permissions.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"

namespace permission_administration_handlers_test {

namespace csp = client_server_protocol;

// The ids are fixed so error texts can be compared with exact ids, as in the userId=1 and
// roomId=20 message checked later.
constexpr qint64 kAdmin = 1;
constexpr qint64 kMember = 2;
constexpr qint64 kRoom = 20;

class PermissionAdministrationHandlersTest : public handler_test::HandlerFixture
{
protected:
    void SetUp() override
    {
        HandlerFixture::SetUp();
        // Only kAdmin gets the trailing true argument to createUser; kMember takes the defaults,
        // and its requests are the reads in the round-trip test.
        createUser(kAdmin, "admin", "pw", UserStatus::Active, true);
        createUser(kMember, "member", "pw");
        RoomProperties roomProperties;
        // Set so the later test can tell that writing specific room permissions left the rest of
        // the room's properties in place.
        roomProperties.setAutoAddNewUsersToThisRoom(true);
        UserToRoomRelationProperties moderator;
        // Both membership flags are set true so the personal room permission change can be shown
        // to keep them.
        moderator.setIsModerator(true);
        moderator.setIsNotificationsMuted(true);
        // Creation and modification times are both fixed at 1000, which makes any fresh timestamp
        // written by a handler stand apart; the membership list holds kMember alone.
        m_engine->roomEngine()->createRoom(Room(kRoom, RoomType::Public, "room", roomProperties, 1000, 1000),
                                           {UserToRoomRelation(kMember, kRoom, moderator)});
    }

    // Sets two fields to different states so a stored layer has recognisable content; room layers
    // are compared through toString.
    static RoomPermissions roomLayer()
    {
        RoomPermissions permissions;
        permissions.setCanShareScreen(PermissionState::Denied);
        permissions.setCanIntercomTalk(PermissionState::Granted);
        return permissions;
    }

    static GlobalPermissions globalLayer()
    {
        GlobalPermissions permissions;
        permissions.setCanCreatePublicRoom(PermissionState::Denied);
        return permissions;
    }
};

TEST_F(PermissionAdministrationHandlersTest, BasicLayersRoundTrip)
{
    // An empty error text is the success signal used here and in the later tests.
    EXPECT_TRUE(ask<csp::SetBasicGlobalPermissionsResponse>(csp::SetBasicGlobalPermissionsRequest(1, globalLayer()),
                                                            kAdmin)
                    ->error()
                    .errorText()
                    .isEmpty());
    // The member reads the layer the admin just set, and it must equal what the server property
    // engine now holds.
    EXPECT_EQ(ask<csp::BasicGlobalPermissionsResponse>(csp::BasicGlobalPermissionsRequest(2), kMember)
                  ->basicGlobalPermissions(),
              m_engine->serverPropertyEngine()->basicGlobalPermissions());
    EXPECT_EQ(m_engine->serverPropertyEngine()->basicGlobalPermissions().canCreatePublicRoom(),
              PermissionState::Denied);

    // The set responses here are not inspected; success is shown by reading the layer back and by
    // the Denied screen-share field.
    ask<csp::SetBasicPublicRoomPermissionsResponse>(csp::SetBasicPublicRoomPermissionsRequest(3, roomLayer()), kAdmin);
    EXPECT_EQ(ask<csp::BasicPublicRoomPermissionsResponse>(csp::BasicPublicRoomPermissionsRequest(4), kMember)
                  ->basicPublicRoomPermissions()
                  .toString(),
              m_engine->serverPropertyEngine()->basicPublicRoomPermissions().toString());
    EXPECT_EQ(m_engine->serverPropertyEngine()->basicPublicRoomPermissions().canShareScreen(), PermissionState::Denied);

    ask<csp::SetBasicPrivateRoomPermissionsResponse>(csp::SetBasicPrivateRoomPermissionsRequest(5, roomLayer()),
                                                     kAdmin);
    EXPECT_EQ(ask<csp::BasicPrivateRoomPermissionsResponse>(csp::BasicPrivateRoomPermissionsRequest(6), kMember)
                  ->basicPrivateRoomPermissions()
                  .toString(),
              m_engine->serverPropertyEngine()->basicPrivateRoomPermissions().toString());
    EXPECT_EQ(m_engine->serverPropertyEngine()->basicPrivateRoomPermissions().canShareScreen(),
              PermissionState::Denied);
}

TEST_F(PermissionAdministrationHandlersTest, UnknownTargetsAnswerNotFoundAndChangeNothing)
{
    // Snapshots taken before the failing requests; they are compared by toString at the end to
    // show nothing changed.
    const Room roomBefore = m_engine->roomEngine()->findRoomByRoomId(kRoom);
    const User userBefore = m_engine->userEngine()->findUserByUserId(kMember);

    // 404 names no room created in the fixture.
    const auto room = ask<csp::SetSpecificRoomPermissionsResponse>(
        csp::SetSpecificRoomPermissionsRequest(1, 404, roomLayer()), kAdmin);
    EXPECT_EQ(room->error().errorCode(), csp::ResponseErrorCode::CommonError);
    EXPECT_EQ(room->error().errorText(), EngineError::roomNotFound(404));

    const auto user = ask<csp::SetPersonalGlobalPermissionsResponse>(
        csp::SetPersonalGlobalPermissionsRequest(2, 404, globalLayer()), kAdmin);
    EXPECT_EQ(user->error().errorCode(), csp::ResponseErrorCode::CommonError);
    EXPECT_EQ(user->error().errorText(), EngineError::userNotFound(404));

    // kAdmin and kRoom both exist, but no relation joins them, so only the membership lookup
    // fails.
    const auto membership = ask<csp::SetPersonalRoomPermissionsResponse>(
        csp::SetPersonalRoomPermissionsRequest(3, kAdmin, kRoom, roomLayer()), kAdmin);
    EXPECT_EQ(membership->error().errorCode(), csp::ResponseErrorCode::CommonError);
    EXPECT_EQ(membership->error().errorText(), EngineError::userToRoomRelationNotFound(kAdmin, kRoom));
    EXPECT_TRUE(membership->error().errorText().startsWith("UserToRoomRelation not found by userId=1 and roomId=20"));

    EXPECT_EQ(m_engine->roomEngine()->findRoomByRoomId(kRoom).toString(), roomBefore.toString());
    EXPECT_EQ(m_engine->userEngine()->findUserByUserId(kMember).toString(), userBefore.toString());
    // Guards that the failed personal room change did not create the missing relation as a side
    // effect.
    EXPECT_TRUE(
        m_engine->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(kAdmin, kRoom).isNull())
        << "no membership is created";
}

TEST_F(PermissionAdministrationHandlersTest, ChangesReplaceOnePartKeepEverythingElseAndTouchTheRecord)
{
    // Taken before the first change so that lastModifiedUtcMillis >= before shows a new time was
    // written in place of the fixed 1000.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();

    ASSERT_TRUE(ask<csp::SetSpecificRoomPermissionsResponse>(
                    csp::SetSpecificRoomPermissionsRequest(1, kRoom, roomLayer()), kAdmin)
                    ->error()
                    .errorText()
                    .isEmpty());
    const Room room = m_engine->roomEngine()->findRoomByRoomId(kRoom);
    // Specific room permissions compare by toString with the sent layer, while name, creation time
    // and the auto-add flag must stay as the fixture set them.
    EXPECT_EQ(room.properties().specificRoomPermissions().toString(), roomLayer().toString());
    EXPECT_TRUE(room.properties().autoAddNewUsersToThisRoom()) << "other room properties kept";
    EXPECT_EQ(room.roomName(), "room");
    EXPECT_EQ(room.createdUtcMillis(), 1000);
    EXPECT_GE(room.lastModifiedUtcMillis(), before);

    // The same permissions again still update the room, seen from a later millisecond.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QDateTime::currentMSecsSinceEpoch() > room.lastModifiedUtcMillis(); }, 30000));
    ask<csp::SetSpecificRoomPermissionsResponse>(csp::SetSpecificRoomPermissionsRequest(2, kRoom, roomLayer()), kAdmin);
    EXPECT_GT(m_engine->roomEngine()->findRoomByRoomId(kRoom).lastModifiedUtcMillis(), room.lastModifiedUtcMillis());

    // Snapshot of the member so each untouched user field can be compared after the personal
    // global change.
    const User userBefore = m_engine->userEngine()->findUserByUserId(kMember);
    ask<csp::SetPersonalGlobalPermissionsResponse>(csp::SetPersonalGlobalPermissionsRequest(3, kMember, globalLayer()),
                                                   kAdmin);
    const User user = m_engine->userEngine()->findUserByUserId(kMember);
    // GlobalPermissions are compared directly here, unlike the room layers, which are compared
    // through toString.
    EXPECT_EQ(user.properties().personalGlobalPermissions(), globalLayer());
    EXPECT_EQ(user.userName(), userBefore.userName());
    EXPECT_EQ(user.passwordHash(), userBefore.passwordHash());
    EXPECT_EQ(user.isAdmin(), userBefore.isAdmin());
    EXPECT_EQ(user.createdUtcMillis(), userBefore.createdUtcMillis());
    EXPECT_GE(user.lastModifiedUtcMillis(), before);

    ask<csp::SetPersonalRoomPermissionsResponse>(
        csp::SetPersonalRoomPermissionsRequest(4, kMember, kRoom, roomLayer()), kAdmin);
    const UserToRoomRelation relation =
        m_engine->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(kMember, kRoom);
    // The member's relation takes the room layer as personal room permissions, while the moderator
    // and muted flags from the fixture survive.
    EXPECT_EQ(relation.properties().personalRoomPermissions().toString(), roomLayer().toString());
    EXPECT_TRUE(relation.properties().isModerator()) << "membership flags kept";
    EXPECT_TRUE(relation.properties().isNotificationsMuted());
}

} // namespace permission_administration_handlers_test
