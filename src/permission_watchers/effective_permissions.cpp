/*
 * Builds complete room and global permission sets from the layers held by the engine. Layers are
 * merged, every state still Inherited is forced to Denied, and dependent states are then cleared
 * after the ones they rely on. effectiveRoomPermissions picks which layers apply from membership,
 * administrator status, room type and the moderator flag, then hands them to
 * resolveRoomPermissions. The global counterpart merges two layers and applies one dependency. A
 * static table of getter and setter pointers lets the room set be scanned state by state without
 * the general merge.
 */
#include "permission_watchers/effective_permissions.h"

#include "engine/engine.h"
#include "engine/room_engine.h"
#include "engine/server_property_engine.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "persistent_data_entities/permissions/room_permissions_layers.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/user/user.h"

#include <array>

namespace effective_permissions_detail {

// Every Inherited state becomes Denied: the set laid over an all-denied bottom layer.
GlobalPermissions deniedWhereInherited(const GlobalPermissions &permissions)
{
    return GlobalPermissions::merged({GlobalPermissions::allDenied(), permissions});
}

// The states of a room permission set, for the passes over all of them. The
// general merge would do the same, but it costs a chain of allocations per
// state, and this runs in every permission check.
struct RoomPermissionAccessor
{
    // Reads one state of a room permission set.
    PermissionState (RoomPermissions::*get)() const;
    // Writes that same state; each entry pairs a getter with its own setter.
    void (RoomPermissions::*set)(PermissionState);
};

const std::array<RoomPermissionAccessor, 24> &roomPermissionAccessors()
{
    // Built once on first use and shared afterwards. A state of RoomPermissions that is not listed
    // here is never touched by deniedWhereInherited and keeps Inherited.
    static const std::array<RoomPermissionAccessor, 24> accessors{{
        {&RoomPermissions::canSendTextMessagesInMainThread, &RoomPermissions::setCanSendTextMessagesInMainThread},
        {&RoomPermissions::canSendTextMessagesInDiscussion, &RoomPermissions::setCanSendTextMessagesInDiscussion},
        {&RoomPermissions::canEditOrDeleteOwnTextMessagesInMainThread, &RoomPermissions::setCanEditOrDeleteOwnTextMessagesInMainThread},
        {&RoomPermissions::canEditOrDeleteOwnTextMessagesInDiscussion, &RoomPermissions::setCanEditOrDeleteOwnTextMessagesInDiscussion},
        {&RoomPermissions::canAttachOrDeleteFilesInOwnTextMessagesInMainThread, &RoomPermissions::setCanAttachOrDeleteFilesInOwnTextMessagesInMainThread},
        {&RoomPermissions::canAttachOrDeleteFilesInOwnTextMessagesInDiscussion, &RoomPermissions::setCanAttachOrDeleteFilesInOwnTextMessagesInDiscussion},
        {&RoomPermissions::canSendFilesIntoRoomInMainThread, &RoomPermissions::setCanSendFilesIntoRoomInMainThread},
        {&RoomPermissions::canSendFilesIntoRoomInDiscussion, &RoomPermissions::setCanSendFilesIntoRoomInDiscussion},
        {&RoomPermissions::canReactToTextMessagesWithEmojiInMainThread, &RoomPermissions::setCanReactToTextMessagesWithEmojiInMainThread},
        {&RoomPermissions::canReactToTextMessagesWithEmojiInDiscussion, &RoomPermissions::setCanReactToTextMessagesWithEmojiInDiscussion},
        {&RoomPermissions::canChangePropertiesOfUnrelatedIssues, &RoomPermissions::setCanChangePropertiesOfUnrelatedIssues},
        {&RoomPermissions::canRecordMeetings, &RoomPermissions::setCanRecordMeetings},
        {&RoomPermissions::canUseIntercom, &RoomPermissions::setCanUseIntercom},
        {&RoomPermissions::canIntercomListen, &RoomPermissions::setCanIntercomListen},
        {&RoomPermissions::canIntercomTalk, &RoomPermissions::setCanIntercomTalk},
        {&RoomPermissions::canIntercomWatchVideo, &RoomPermissions::setCanIntercomWatchVideo},
        {&RoomPermissions::canIntercomStreamVideo, &RoomPermissions::setCanIntercomStreamVideo},
        {&RoomPermissions::canShareScreen, &RoomPermissions::setCanShareScreen},
        {&RoomPermissions::canSendNudge, &RoomPermissions::setCanSendNudge},
        {&RoomPermissions::uiCanSeeWhoReadTextMessageInMainThread, &RoomPermissions::setUiCanSeeWhoReadTextMessageInMainThread},
        {&RoomPermissions::uiCanSeeWhoReadTextMessageInDiscussion, &RoomPermissions::setUiCanSeeWhoReadTextMessageInDiscussion},
        {&RoomPermissions::uiCanSeeRoomSidebar, &RoomPermissions::setUiCanSeeRoomSidebar},
        {&RoomPermissions::canCreateIssues, &RoomPermissions::setCanCreateIssues},
        {&RoomPermissions::canCreateMeetings, &RoomPermissions::setCanCreateMeetings},
    }};
    return accessors;
}

RoomPermissions deniedWhereInherited(const RoomPermissions &permissions)
{
    // Works on a copy. Granted and Denied pass through unchanged; only Inherited is rewritten.
    RoomPermissions result = permissions;
    for (const RoomPermissionAccessor &accessor : roomPermissionAccessors()) {
        if ((result.*accessor.get)() == PermissionState::Inherited) {
            (result.*accessor.set)(PermissionState::Denied);
        }
    }
    return result;
}

} // namespace effective_permissions_detail

GlobalPermissions effectiveGlobalPermissions(qint64 userId, Engine *engine)
{
    using effective_permissions_detail::deniedWhereInherited;

    const User user = engine->userEngine()->findUserByUserId(userId);
    if (user.isNull()) {
        return GlobalPermissions::allDenied();
    }
    GlobalPermissions result = deniedWhereInherited(GlobalPermissions::merged(
        {engine->serverPropertyEngine()->basicGlobalPermissions(), user.properties().personalGlobalPermissions()}));
    // Runs after Inherited has become Denied, so a password state set by neither layer also denies
    // renewing the token. Example: the basic layer leaves the password Inherited and the personal
    // layer grants token renewal; both end Denied.
    if (result.canChangePassword() == PermissionState::Denied) {
        result.setCanRenewWebApiAccessToken(PermissionState::Denied);
    }
    return result;
}

RoomPermissions effectiveRoomPermissions(qint64 userId, qint64 roomId, Engine *engine)
{
    const UserToRoomRelation relation =
        engine->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(userId, roomId);
    // Membership is checked before administrator status, so an administrator who is not a member
    // of the room gets the all-denied set.
    if (relation.isNull()) {
        return RoomPermissions::allDenied();
    }
    const User user = engine->userEngine()->findUserByUserId(userId);
    if (user.isNull()) {
        return RoomPermissions::allDenied();
    }
    const Room room = engine->roomEngine()->findRoomByRoomId(roomId);
    if (room.isNull()) {
        return RoomPermissions::allDenied();
    }
    // An administrator whose status is not Active falls through to the ordinary rules below.
    if (user.isAdmin() && user.status() == UserStatus::Active) {
        return RoomPermissions::allGranted();
    }
    // Private rooms ignore the room's specific layer, the personal layer and the moderator flag.
    if (room.roomType() == RoomType::Private) {
        return resolveRoomPermissions(engine->serverPropertyEngine()->basicPrivateRoomPermissions());
    }
    if (relation.properties().isModerator()) {
        return resolveRoomPermissions(engine->serverPropertyEngine()->basicPublicRoomPermissions());
    }
    RoomPermissionsLayers layers;
    // Appended in the order basic, room-specific, personal. Only the room-specific layer passes
    // true as the second argument.
    layers.append(engine->serverPropertyEngine()->basicPublicRoomPermissions(), false);
    layers.append(room.properties().specificRoomPermissions(), true);
    layers.append(relation.properties().personalRoomPermissions(), false);
    return resolveRoomPermissions(RoomPermissions::merged(layers));
}

RoomPermissions resolveRoomPermissions(const RoomPermissions &permissions)
{
    using effective_permissions_detail::deniedWhereInherited;
    constexpr PermissionState denied = PermissionState::Denied;

    // Inherited is settled first, so the dependency rules below only need to compare against
    // Denied.
    RoomPermissions result = deniedWhereInherited(permissions);

    // The dependencies, in this order: each rule sees the result of the ones before.
    if (result.canSendTextMessagesInMainThread() == denied) {
        result.setCanEditOrDeleteOwnTextMessagesInMainThread(denied);
        result.setCanAttachOrDeleteFilesInOwnTextMessagesInMainThread(denied);
        result.setCanSendFilesIntoRoomInMainThread(denied);
        result.setCanCreateIssues(denied);
        result.setCanCreateMeetings(denied);
    }
    if (result.canEditOrDeleteOwnTextMessagesInMainThread() == denied) {
        result.setCanAttachOrDeleteFilesInOwnTextMessagesInMainThread(denied);
    }
    // The discussion rules mirror the main-thread ones but leave issues and meetings alone. Those
    // depend on main-thread sending only.
    if (result.canSendTextMessagesInDiscussion() == denied) {
        result.setCanEditOrDeleteOwnTextMessagesInDiscussion(denied);
        result.setCanAttachOrDeleteFilesInOwnTextMessagesInDiscussion(denied);
        result.setCanSendFilesIntoRoomInDiscussion(denied);
    }
    if (result.canEditOrDeleteOwnTextMessagesInDiscussion() == denied) {
        result.setCanAttachOrDeleteFilesInOwnTextMessagesInDiscussion(denied);
    }
    // Recording meetings also follows the intercom. Screen sharing and nudges are not tied to it.
    if (result.canUseIntercom() == denied) {
        result.setCanIntercomListen(denied);
        result.setCanIntercomTalk(denied);
        result.setCanIntercomWatchVideo(denied);
        result.setCanIntercomStreamVideo(denied);
        result.setCanRecordMeetings(denied);
    }
    return result;
}
