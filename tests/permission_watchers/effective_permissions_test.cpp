/*
 * Checks how effective room and global permissions are combined from the basic, room-specific and
 * personal layers. It also checks how resolveRoomPermissions turns Inherited states into denials
 * and spreads each denial to dependent states. Most tests set layers on a WatcherFixture, ask
 * effectiveRoomPermissions or effectiveGlobalPermissions about one user, and compare the result.
 * Room results are compared through their text. The row tables walk combinations of layer states,
 * so the combining rule is pinned down case by case. The last test calls resolveRoomPermissions
 * directly, without a fixture.
 */
#include "permission_watchers/effective_permissions.h"

#include "watcher_fixture.h"

#include <QtCore/QList>

namespace permission_watchers_test {
namespace {

// Short aliases keep the row tables readable.
constexpr PermissionState kDenied = PermissionState::Denied;
constexpr PermissionState kGranted = PermissionState::Granted;
constexpr PermissionState kInherited = PermissionState::Inherited;

using RoomSetter = void (RoomPermissions::*)(PermissionState);

// All Granted but the listed states, which are Denied.
RoomPermissions grantedExcept(const QList<RoomSetter> &deniedSetters)
{
    // Starting from allGranted means only the listed states differ; a setter listed twice just
    // denies the same state again.
    RoomPermissions permissions = RoomPermissions::allGranted();
    for (const RoomSetter setter : deniedSetters) {
        (permissions.*setter)(kDenied);
    }
    return permissions;
}

// RoomPermissions has no equality of its own; its text lists every state.
void expectSameRoomPermissions(const RoomPermissions &actual, const RoomPermissions &expected)
{
    // Comparing std::string forms lets gtest print both texts in full on a mismatch.
    EXPECT_EQ(actual.toString().toStdString(), expected.toString().toStdString());
}

using EffectivePermissions = WatcherFixture;

// The rows encode the rule for an ordinary member of a public room. A personal Denied always wins.
// A personal Granted overrides a specific Denied but not a basic Denied. With personal Inherited,
// the result is Granted only when basic is Granted and specific is not Denied. Example: basic
// Granted, specific Denied, personal Granted gives Granted; basic Denied, specific Granted,
// personal Granted gives Denied.
TEST_F(EffectivePermissions, OrdinaryMemberOfPublicRoomCombinesBasicSpecificAndPersonal)
{
    struct Layers
    {
        PermissionState basic;
        PermissionState specific;
        PermissionState personal;
        PermissionState expected;
    };
    // Eighteen rows: two basic states times three specific states times three personal states,
    // grouped by the personal state.
    const Layers rows[] = {
        // A personal denial always denies.
        {kGranted, kGranted, kDenied, kDenied},
        {kGranted, kInherited, kDenied, kDenied},
        {kGranted, kDenied, kDenied, kDenied},
        {kDenied, kGranted, kDenied, kDenied},
        {kDenied, kInherited, kDenied, kDenied},
        {kDenied, kDenied, kDenied, kDenied},
        // A personal grant lifts a room-specific denial, never a basic one.
        {kGranted, kGranted, kGranted, kGranted},
        {kGranted, kInherited, kGranted, kGranted},
        {kGranted, kDenied, kGranted, kGranted},
        {kDenied, kGranted, kGranted, kDenied},
        {kDenied, kInherited, kGranted, kDenied},
        {kDenied, kDenied, kGranted, kDenied},
        // Without a personal state the room may narrow but not widen.
        {kGranted, kGranted, kInherited, kGranted},
        {kGranted, kInherited, kInherited, kGranted},
        {kGranted, kDenied, kInherited, kDenied},
        {kDenied, kGranted, kInherited, kDenied},
        {kDenied, kInherited, kInherited, kDenied},
        {kDenied, kDenied, kInherited, kDenied},
    };
    for (const Layers &row : rows) {
        // The loop is a single test, so SCOPED_TRACE labels each failure with the row's three
        // states.
        SCOPED_TRACE(QStringLiteral("B=%1 S=%2 P=%3")
                         .arg(row.basic.name(), row.specific.name(), row.personal.name())
                         .toStdString());
        // Each pass sets all three layers anew rather than relying on the previous row's layers.
        setBasicPublic(with(RoomPermissions::allGranted(), &RoomPermissions::setCanShareScreen, row.basic));
        // The specific and personal layers start from a default RoomPermissions with only share
        // screen set. Every other state must therefore come from the basic layer, which the nudge
        // check below confirms.
        setSpecific(kPublicRoom, with(RoomPermissions(), &RoomPermissions::setCanShareScreen, row.specific));
        setPersonal(kMember, kPublicRoom, with(RoomPermissions(), &RoomPermissions::setCanShareScreen, row.personal));
        const RoomPermissions effective = effectiveRoomPermissions(kMember, kPublicRoom, engine());
        EXPECT_EQ(effective.canShareScreen(), row.expected);
        // The other states stay with the basic layer.
        EXPECT_EQ(effective.canSendNudge(), kGranted);
    }
}

TEST_F(EffectivePermissions, ModeratorAndPrivateRoomFollowTheirBasicLayerAlone)
{
    // The specific and personal layers deny everything, yet the moderator in the public room and
    // the member in the private room must not feel them.
    setSpecific(kPublicRoom, RoomPermissions::allDenied());
    setPersonal(kModerator, kPublicRoom, RoomPermissions::allDenied());
    setSpecific(kPrivateRoom, RoomPermissions::allDenied());
    setPersonal(kMember, kPrivateRoom, RoomPermissions::allDenied());

    // Only the default basic layers apply here: the moderator loses nudges in the public room, and
    // the private-room member loses screen sharing.
    expectSameRoomPermissions(effectiveRoomPermissions(kModerator, kPublicRoom, engine()),
                              grantedExcept({&RoomPermissions::setCanSendNudge}));
    expectSameRoomPermissions(effectiveRoomPermissions(kMember, kPrivateRoom, engine()),
                              grantedExcept({&RoomPermissions::setCanShareScreen}));
    // The same layers do reach an ordinary member of the public room.
    expectSameRoomPermissions(effectiveRoomPermissions(kMember, kPublicRoom, engine()), RoomPermissions::allDenied());

    // The moderator's basic layer goes through the dependency rules too.
    setBasicPublic(with(RoomPermissions::allGranted(), &RoomPermissions::setCanUseIntercom, kDenied));
    // Denying use intercom in the basic public layer also denies the four intercom actions and
    // meeting recording, the same cascade the last test checks on resolveRoomPermissions.
    expectSameRoomPermissions(effectiveRoomPermissions(kModerator, kPublicRoom, engine()),
                              grantedExcept({&RoomPermissions::setCanUseIntercom, &RoomPermissions::setCanIntercomListen,
                                             &RoomPermissions::setCanIntercomTalk,
                                             &RoomPermissions::setCanIntercomWatchVideo,
                                             &RoomPermissions::setCanIntercomStreamVideo,
                                             &RoomPermissions::setCanRecordMeetings}));
}

TEST_F(EffectivePermissions, AdministratorsAndUnknownUsers)
{
    // With both basic layers all denied, anything granted below can only come from the
    // administrator role.
    setBasicPublic(RoomPermissions::allDenied());
    setBasicPrivate(RoomPermissions::allDenied());

    // An active administrator gets everything in a room of which it is a member, nothing elsewhere.
    expectSameRoomPermissions(effectiveRoomPermissions(kAdmin, kPublicRoom, engine()), RoomPermissions::allGranted());
    // kAdmin is not a member of kPrivateRoom, so the role gives nothing there and every state is
    // denied.
    expectSameRoomPermissions(effectiveRoomPermissions(kAdmin, kPrivateRoom, engine()), RoomPermissions::allDenied());

    // A suspended administrator counts as a member.
    setBasicPublic(with(RoomPermissions::allGranted(), &RoomPermissions::setCanSendNudge, kDenied));
    setSpecific(kPublicRoom, with(RoomPermissions(), &RoomPermissions::setCanShareScreen, kDenied));
    // The suspended administrator is layered like a member: nudge is denied by the basic layer and
    // screen sharing by the specific one.
    expectSameRoomPermissions(effectiveRoomPermissions(kSuspendedAdmin, kPublicRoom, engine()),
                              grantedExcept({&RoomPermissions::setCanSendNudge, &RoomPermissions::setCanShareScreen}));

    // An unknown user, an unknown room, and the global permissions of an unknown user all resolve
    // to all denied.
    expectSameRoomPermissions(effectiveRoomPermissions(kUnknownUser, kPublicRoom, engine()),
                              RoomPermissions::allDenied());
    expectSameRoomPermissions(effectiveRoomPermissions(kMember, kUnknownRoom, engine()), RoomPermissions::allDenied());
    EXPECT_EQ(effectiveGlobalPermissions(kUnknownUser, engine()), GlobalPermissions::allDenied());
}

// Unlike the room layers, a personal global Granted lifts a basic Denied, while a personal
// Inherited keeps the basic value. Example: basic Denied with personal Granted gives Granted.
TEST_F(EffectivePermissions, PersonalGlobalStateOverridesBasicBothWays)
{
    struct Layers
    {
        PermissionState basic;
        PermissionState personal;
        PermissionState expected;
    };
    const Layers rows[] = {
        {kGranted, kInherited, kGranted}, {kGranted, kDenied, kDenied},   {kGranted, kGranted, kGranted},
        {kDenied, kInherited, kDenied},   {kDenied, kGranted, kGranted}, {kDenied, kDenied, kDenied},
    };
    for (const Layers &row : rows) {
        SCOPED_TRACE(QStringLiteral("B=%1 P=%2").arg(row.basic.name(), row.personal.name()).toStdString());
        setBasicGlobal(with(GlobalPermissions::allGranted(), &GlobalPermissions::setCanCreatePublicRoom, row.basic));
        setPersonalGlobal(kMember,
                          with(GlobalPermissions(), &GlobalPermissions::setCanCreatePublicRoom, row.personal));
        const GlobalPermissions effective = effectiveGlobalPermissions(kMember, engine());
        EXPECT_EQ(effective.canCreatePublicRoom(), row.expected);
        // Other global states stay at the basic layer's Granted.
        EXPECT_EQ(effective.canCreatePrivateRoom(), kGranted);
    }
    // Status and role play no part: the suspended administrator gets the basic layer.
    setBasicGlobal(
        with(GlobalPermissions::allGranted(), &GlobalPermissions::setUiCanSeeTaskBoard, kDenied));
    // Active and suspended administrators both get exactly the basic global layer; the role grants
    // nothing globally.
    EXPECT_EQ(effectiveGlobalPermissions(kSuspendedAdmin, engine()),
              with(GlobalPermissions::allGranted(), &GlobalPermissions::setUiCanSeeTaskBoard, kDenied));
    EXPECT_EQ(effectiveGlobalPermissions(kAdmin, engine()),
              with(GlobalPermissions::allGranted(), &GlobalPermissions::setUiCanSeeTaskBoard, kDenied));
}

// Renewing the token is granted only where changing the password is granted too, whichever layer
// decides each state.
TEST_F(EffectivePermissions, RenewingTokenNeedsChangingPassword)
{
    GlobalPermissions personal;
    personal.setCanChangePassword(kDenied);
    personal.setCanRenewWebApiAccessToken(kGranted);
    setPersonalGlobal(kMember, personal);
    // The personal denial of changing the password cancels the personal grant of renewing.
    EXPECT_EQ(effectiveGlobalPermissions(kMember, engine()).canRenewWebApiAccessToken(), kDenied);

    // kMember's personal layer now grants only changing the password, which lifts the basic denial
    // of that state; renewing stays Granted from the basic layer.
    setPersonalGlobal(kMember, with(GlobalPermissions(), &GlobalPermissions::setCanChangePassword, kGranted));
    setBasicGlobal(
        with(GlobalPermissions::allGranted(), &GlobalPermissions::setCanChangePassword, kDenied));
    EXPECT_EQ(effectiveGlobalPermissions(kMember, engine()).canRenewWebApiAccessToken(), kGranted);
    // kOtherMember has no such personal grant, so the basic denial of changing the password also
    // denies renewing.
    EXPECT_EQ(effectiveGlobalPermissions(kOtherMember, engine()).canRenewWebApiAccessToken(), kDenied);
}

// Each rule denies one state in an otherwise granted set and expects that state plus its
// dependents to be denied. Example: denying sending in the main thread also denies editing,
// attaching, sending files, creating issues and creating meetings. The last three rules show that
// dependencies run one way only.
TEST(ResolveRoomPermissions, InheritedBecomesDeniedAndDependenciesFollow)
{
    struct Rule
    {
        const char *name;
        RoomSetter denied;
        QList<RoomSetter> alsoDenied;
    };
    const Rule rules[] = {
        {"send in main thread", &RoomPermissions::setCanSendTextMessagesInMainThread,
         {&RoomPermissions::setCanEditOrDeleteOwnTextMessagesInMainThread,
          &RoomPermissions::setCanAttachOrDeleteFilesInOwnTextMessagesInMainThread,
          &RoomPermissions::setCanSendFilesIntoRoomInMainThread, &RoomPermissions::setCanCreateIssues,
          &RoomPermissions::setCanCreateMeetings}},
        {"edit own in main thread", &RoomPermissions::setCanEditOrDeleteOwnTextMessagesInMainThread,
         {&RoomPermissions::setCanAttachOrDeleteFilesInOwnTextMessagesInMainThread}},
        {"send in discussion", &RoomPermissions::setCanSendTextMessagesInDiscussion,
         {&RoomPermissions::setCanEditOrDeleteOwnTextMessagesInDiscussion,
          &RoomPermissions::setCanAttachOrDeleteFilesInOwnTextMessagesInDiscussion,
          &RoomPermissions::setCanSendFilesIntoRoomInDiscussion}},
        {"edit own in discussion", &RoomPermissions::setCanEditOrDeleteOwnTextMessagesInDiscussion,
         {&RoomPermissions::setCanAttachOrDeleteFilesInOwnTextMessagesInDiscussion}},
        {"use intercom", &RoomPermissions::setCanUseIntercom,
         {&RoomPermissions::setCanIntercomListen, &RoomPermissions::setCanIntercomTalk,
          &RoomPermissions::setCanIntercomWatchVideo, &RoomPermissions::setCanIntercomStreamVideo,
          &RoomPermissions::setCanRecordMeetings}},
        // Dependent states deny nothing in return.
        {"attach in main thread", &RoomPermissions::setCanAttachOrDeleteFilesInOwnTextMessagesInMainThread, {}},
        {"create issues", &RoomPermissions::setCanCreateIssues, {}},
        {"intercom listen", &RoomPermissions::setCanIntercomListen, {}},
    };
    for (const Rule &rule : rules) {
        SCOPED_TRACE(rule.name);
        // The expected denials are the dependents plus the denied state itself.
        QList<RoomSetter> expectedDenied = rule.alsoDenied;
        expectedDenied.append(rule.denied);
        // Each rule is checked twice, with the state Denied and then Inherited, and both must
        // yield the same set.
        expectSameRoomPermissions(resolveRoomPermissions(grantedExcept({rule.denied})), grantedExcept(expectedDenied));
        // An Inherited state is a denial with the same consequences.
        expectSameRoomPermissions(
            resolveRoomPermissions(with(RoomPermissions::allGranted(), rule.denied, kInherited)),
            grantedExcept(expectedDenied));
    }
    // A default-constructed set resolves to allDenied, and allGranted comes back unchanged.
    expectSameRoomPermissions(resolveRoomPermissions(RoomPermissions()), RoomPermissions::allDenied());
    expectSameRoomPermissions(resolveRoomPermissions(RoomPermissions::allGranted()), RoomPermissions::allGranted());
}

} // namespace
} // namespace permission_watchers_test
