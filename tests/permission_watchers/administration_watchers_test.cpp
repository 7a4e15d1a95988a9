/*
 * Table-driven checks of the administration permission watchers against a shared scene. Each
 * WatcherCase entry pairs a test name, an optional scene change, a decision closure that builds
 * one watcher over the engine and reads its permission(), and the exact text expected of it. The
 * helper factories return closures, so nothing runs until the parameterised test reaches that
 * entry. The scene changes edit a user's status, the personal global layer or the basic global
 * layer. The decisions cover admin actions, status and admin-role changes, passwords, profiles,
 * user search, web API tokens and seeing other users' personal details.
 */
#include "permission_watchers/administration/admin_action_permission_watcher.h"
#include "permission_watchers/administration/can_renew_web_api_access_token_permission_watcher.h"
#include "permission_watchers/administration/can_see_other_users_properties_personal_details_permission_watcher.h"
#include "permission_watchers/administration/search_user_permission_watcher.h"
#include "permission_watchers/administration/set_user_admin_role_permission_watcher.h"
#include "permission_watchers/administration/set_user_password_permission_watcher.h"
#include "permission_watchers/administration/set_user_status_permission_watcher.h"
#include "permission_watchers/administration/update_user_profile_permission_watcher.h"
#include "watcher_fixture.h"

namespace permission_watchers_test {
namespace {

// User id that no scene user holds; the not-found texts below repeat it, as in "User not found by
// userId=7."
constexpr qint64 kNoSuchUser = 7;

using GlobalSetter = void (GlobalPermissions::*)(PermissionState);

// Scene change that overwrites one user's status before the decision is taken;
// StatusDeletionToActive uses it to put kMember into DeletionInProgress so the move to Active is
// refused.
std::function<void(WatcherFixture &)> administrationStatus(qint64 userId, UserStatus status)
{
    // The by-value capture copies userId and status, so the closure stays valid after this factory
    // has returned.
    return [=](WatcherFixture &scene) { scene.setStatus(userId, status); };
}

// Scene change that gives userId a personal global layer built from a default GlobalPermissions
// with exactly one state, the one named by setter, set to Denied.
std::function<void(WatcherFixture &)> administrationDenyInPersonal(qint64 userId, GlobalSetter setter)
{
    return [=](WatcherFixture &scene) {
        scene.setPersonalGlobal(userId, with(GlobalPermissions(), setter, PermissionState::Denied));
    };
}

// Scene change that replaces the basic global layer with an all-granted one minus the listed
// states. A personalGrantUserId of 0 writes no personal layer; any other id also gets an
// all-granted personal layer, which SearchDeniedDespitePersonalGrant uses to show that such a
// grant does not lift a basic denial.
std::function<void(WatcherFixture &)> administrationBasicGlobal(std::initializer_list<GlobalSetter> deniedSetters,
                                                                qint64 personalGrantUserId = 0)
{
    // An initializer_list only refers to a temporary array that dies with the call expression, so
    // the setters are copied into a QList that the closure can own.
    const QList<GlobalSetter> denied(deniedSetters);
    return [=](WatcherFixture &scene) {
        GlobalPermissions basic = GlobalPermissions::allGranted();
        // Each member-function pointer is applied to the copy, so denying setCanCreatePrivateRoom
        // and setCanCreatePublicRoom leaves every other global state granted.
        for (const GlobalSetter setter : denied) {
            (basic.*setter)(PermissionState::Denied);
        }
        scene.setBasicGlobal(basic);
        if (personalGrantUserId != 0) {
            scene.setPersonalGlobal(personalGrantUserId, GlobalPermissions::allGranted());
        }
    };
}

// Decision for a status change made by requesterUserId on userId. The expected list defaults to
// every UserStatus, so only a narrowed list, as in StatusOutsideExpected passing {Suspended} while
// kMember is Active, reaches the "Wrong current UserStatus" refusal.
std::function<Permission(Engine *)> statusChangeBy(qint64 requesterUserId, qint64 userId, UserStatus newStatus,
                                                   const QList<UserStatus> &expected = UserStatus::allValues())
{
    return decideWith<SetUserStatusPermissionWatcher>(userId, expected, newStatus, requesterUserId);
}

// Decision for turning the admin role on or off. It builds SetUserAdminRolePermissionWatcher
// directly, passing the target first, then the requester and the wished role, then the engine and
// nullptr.
std::function<Permission(Engine *)> adminRoleChangeBy(qint64 requesterUserId, qint64 userId, bool isAdmin)
{
    return [=](Engine *engine) {
        return SetUserAdminRolePermissionWatcher(userId, requesterUserId, isAdmin, engine, nullptr).permission();
    };
}

// The second field of each entry is a scene change or nullptr, and the fourth is compared as exact
// text, so any change to a refusal message must be mirrored here.
const WatcherCase kAdministrationCases[] = {
    {"AdminActionByAdmin", nullptr, decideWith<AdminActionPermissionWatcher>(kAdmin), "Permission granted."},
    {"AdminActionBySuspendedAdmin", nullptr, decideWith<AdminActionPermissionWatcher>(kSuspendedAdmin),
     "Permission denied: Admin rights required."},
    {"AdminActionByMember", nullptr, decideWith<AdminActionPermissionWatcher>(kMember),
     "Permission denied: Admin rights required."},
    {"AdminActionByUnknownUser", nullptr, decideWith<AdminActionPermissionWatcher>(kUnknownUser),
     "Permission denied: Admin rights required."},

    // User status.
    {"StatusBySuspendedAdmin", nullptr, statusChangeBy(kSuspendedAdmin, kMember, UserStatus::Suspended),
     "Permission denied."},
    {"StatusOfSelf", nullptr, statusChangeBy(kAdmin, kAdmin, UserStatus::Suspended),
     "Permission denied: You can't set user status for yourself."},
    {"StatusOfMissingUser", nullptr, statusChangeBy(kAdmin, kNoSuchUser, UserStatus::Suspended),
     "Permission denied: User not found by userId=7."},
    {"StatusActiveToActive", [](WatcherFixture &scene) { scene.setNickname(kMember, QStringLiteral("Mia")); },
     statusChangeBy(kAdmin, kMember, UserStatus::Active),
     "Permission denied: Wrong user status transition for user Mia: from Active to Active."},
    {"StatusSuspendedToActive", nullptr, statusChangeBy(kAdmin, kSuspendedAdmin, UserStatus::Active),
     "Permission granted."},
    {"StatusActiveToSuspended", nullptr, statusChangeBy(kAdmin, kMember, UserStatus::Suspended), "Permission granted."},
    {"StatusDeletionToActive", administrationStatus(kMember, UserStatus::DeletionInProgress),
     statusChangeBy(kAdmin, kMember, UserStatus::Active),
     "Permission denied: Wrong user status transition for user user4: from DeletionInProgress to Active."},
    {"StatusOutsideExpected", nullptr, statusChangeBy(kAdmin, kMember, UserStatus::Suspended, {UserStatus::Suspended}),
     "Permission denied: Wrong current UserStatus: Active."},

    // Admin role.
    {"RoleByMember", nullptr, adminRoleChangeBy(kMember, kOtherMember, true), "Permission denied."},
    {"RoleOfSelf", nullptr, adminRoleChangeBy(kAdmin, kAdmin, false),
     "Permission denied: You can't enable or disable the admin role for yourself."},
    {"RoleOfMissingUser", nullptr, adminRoleChangeBy(kAdmin, kNoSuchUser, true),
     "Permission denied: User not found by userId=7."},
    {"RoleAlreadyAdmin", nullptr, adminRoleChangeBy(kAdmin, kSuspendedAdmin, true),
     "Permission denied: The user already is admin."},
    {"RoleAlreadyNotAdmin", nullptr, adminRoleChangeBy(kAdmin, kMember, false),
     "Permission denied: The user already is not admin."},
    {"RoleGrant", nullptr, adminRoleChangeBy(kAdmin, kMember, true), "Permission granted."},
    {"RoleRevoke", nullptr, adminRoleChangeBy(kAdmin, kSuspendedAdmin, false), "Permission granted."},

    // Passwords.
    {"PasswordByAdminForMissingUser", nullptr, decideWith<SetUserPasswordPermissionWatcher>(kUnknownUser, kAdmin),
     "Permission granted."},
    {"PasswordOfOther", nullptr, decideWith<SetUserPasswordPermissionWatcher>(kOtherMember, kMember),
     "Permission denied."},
    {"PasswordOwn", nullptr, decideWith<SetUserPasswordPermissionWatcher>(kMember, kMember), "Permission granted."},
    {"PasswordOwnDenied", administrationDenyInPersonal(kMember, &GlobalPermissions::setCanChangePassword),
     decideWith<SetUserPasswordPermissionWatcher>(kMember, kMember), "Permission denied."},
    {"PasswordOwnForced",
     [](WatcherFixture &scene) {
         // Denies password changes in kMember's personal layer and then marks the user as forced
         // to change the password; the expected grant shows the forced flag wins over that
         // personal denial.
         scene.setPersonalGlobal(
             kMember, with(GlobalPermissions(), &GlobalPermissions::setCanChangePassword, PermissionState::Denied));
         // The stored user is read and its properties edited, then a new User is built from the
         // stored fields and written back with updateUser.
         const User user = scene.engine()->userEngine()->findUserByUserId(kMember);
         UserProperties properties = user.properties();
         properties.setIsUserForcedToChangeItsPassword(true);
         // Keeps the stored id, name, hash, status, admin flag and creation time, swaps in the
         // edited properties and passes 4000 as the last argument.
         scene.engine()->userEngine()->updateUser(User(user.userId(), user.userName(), user.passwordHash(),
                                                       user.status(), user.isAdmin(), properties,
                                                       user.createdUtcMillis(), 4000));
     },
     decideWith<SetUserPasswordPermissionWatcher>(kMember, kMember), "Permission granted."},
    {"PasswordOwnOfUnknownUser", nullptr, decideWith<SetUserPasswordPermissionWatcher>(kUnknownUser, kUnknownUser),
     "Permission denied."},

    // Profiles.
    {"ProfileOfMissingUserByAdmin", nullptr, decideWith<UpdateUserProfilePermissionWatcher>(kNoSuchUser, kAdmin),
     "Permission denied: User not found by userId=7."},
    {"ProfileInDeletionByAdmin", administrationStatus(kMember, UserStatus::DeletionInProgress),
     decideWith<UpdateUserProfilePermissionWatcher>(kMember, kAdmin),
     "Permission denied: User deletion is in progress."},
    {"ProfileOwn", nullptr, decideWith<UpdateUserProfilePermissionWatcher>(kMember, kMember), "Permission granted."},
    {"ProfileByAdmin", nullptr, decideWith<UpdateUserProfilePermissionWatcher>(kMember, kAdmin), "Permission granted."},
    {"ProfileOfOther", nullptr, decideWith<UpdateUserProfilePermissionWatcher>(kOtherMember, kMember),
     "Permission denied."},
    {"ProfileBySuspendedAdmin", nullptr, decideWith<UpdateUserProfilePermissionWatcher>(kMember, kSuspendedAdmin),
     "Permission denied."},

    // Searching users: the basic layer alone decides for non-admins.
    {"SearchByUnknownUser", nullptr, decideWith<SearchUserPermissionWatcher>(kUnknownUser),
     "Permission denied: User not found by userId=99."},
    {"SearchBySuspendedAdmin", nullptr, decideWith<SearchUserPermissionWatcher>(kSuspendedAdmin),
     "Permission denied: UserStatus must be active."},
    {"SearchByMember", nullptr, decideWith<SearchUserPermissionWatcher>(kMember), "Permission granted."},
    {"SearchWithPublicRoomsOnly", administrationBasicGlobal({&GlobalPermissions::setCanCreatePrivateRoom}),
     decideWith<SearchUserPermissionWatcher>(kMember), "Permission granted."},
    {"SearchDenied",
     administrationBasicGlobal(
         {&GlobalPermissions::setCanCreatePrivateRoom, &GlobalPermissions::setCanCreatePublicRoom}),
     decideWith<SearchUserPermissionWatcher>(kMember), "Permission denied: Denied in PermissionConfig."},
    {"SearchDeniedDespitePersonalGrant",
     administrationBasicGlobal(
         {&GlobalPermissions::setCanCreatePrivateRoom, &GlobalPermissions::setCanCreatePublicRoom}, kMember),
     decideWith<SearchUserPermissionWatcher>(kMember), "Permission denied: Denied in PermissionConfig."},
    {"SearchByAdminWhenDenied",
     administrationBasicGlobal(
         {&GlobalPermissions::setCanCreatePrivateRoom, &GlobalPermissions::setCanCreatePublicRoom}),
     decideWith<SearchUserPermissionWatcher>(kAdmin), "Permission granted."},

    // Web API access tokens.
    {"TokenByAdminForOther", nullptr, decideWith<CanRenewWebApiAccessTokenPermissionWatcher>(kMember, kAdmin),
     "Permission granted."},
    {"TokenOwn", nullptr, decideWith<CanRenewWebApiAccessTokenPermissionWatcher>(kMember, kMember),
     "Permission granted."},
    {"TokenOfOther", nullptr, decideWith<CanRenewWebApiAccessTokenPermissionWatcher>(kOtherMember, kMember),
     "Permission denied."},
    {"TokenOwnWithoutPassword", administrationDenyInPersonal(kMember, &GlobalPermissions::setCanChangePassword),
     decideWith<CanRenewWebApiAccessTokenPermissionWatcher>(kMember, kMember), "Permission denied."},

    // Other users' personal details.
    {"DetailsByMember", nullptr, decideWith<CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher>(kMember),
     "Permission granted."},
    {"DetailsDenied",
     administrationDenyInPersonal(kMember, &GlobalPermissions::setCanSeeOtherUsersPropertiesPersonalDetails),
     decideWith<CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher>(kMember), "Permission denied."},
    {"DetailsByAdminWhenDenied",
     administrationBasicGlobal({&GlobalPermissions::setCanSeeOtherUsersPropertiesPersonalDetails}),
     decideWith<CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher>(kAdmin), "Permission granted."},
    {"DetailsBySuspendedAdminWhenDenied",
     administrationBasicGlobal({&GlobalPermissions::setCanSeeOtherUsersPropertiesPersonalDetails}),
     decideWith<CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher>(kSuspendedAdmin), "Permission denied."},
};

// Empty subclass that gives the administration cases their own suite name on top of
// WatcherCaseTest.
class AdministrationWatchers : public WatcherCaseTest { };

TEST_P(AdministrationWatchers, Decide)
{
    // One test body serves every entry of kAdministrationCases; the entry in force decides what is
    // set up and what is expected.
    expectDecision();
}

// ValuesIn expands the array into one test per entry, and watcherCaseName names each test; gtest
// requires those names to differ between entries.
INSTANTIATE_TEST_SUITE_P(Cases, AdministrationWatchers, testing::ValuesIn(kAdministrationCases), watcherCaseName);

} // namespace
} // namespace permission_watchers_test
