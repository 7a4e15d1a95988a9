/*
 * Drives the user administration request handlers through the fixture's ask helper, which sends a
 * request as a given requester id and yields a typed response that each test checks for presence
 * before use. Tests then compare the response's error text and the records the user engine holds
 * afterwards. SetUp gives every test the same three users with fixed ids, the third flagged as
 * administrator and used as requester in most tests. Table-driven tests run cases in order under
 * SCOPED_TRACE and read stored state before each request, so a refused request can be shown to
 * change nothing. Expected messages are taken from the input validators where possible, so the
 * tests follow the validators' wording.
 */
#include "handler_test_support.h"

#include "client_server_protocol/administration_and_options/force_user_to_change_its_password_request.h"
#include "client_server_protocol/administration_and_options/force_user_to_change_its_password_response.h"
#include "client_server_protocol/administration_and_options/set_user_admin_role_request.h"
#include "client_server_protocol/user/create_user_request.h"
#include "client_server_protocol/user/create_user_response.h"
#include "client_server_protocol/user/search_user_request.h"
#include "client_server_protocol/user/search_user_response.h"
#include "client_server_protocol/user/set_user_name_request.h"
#include "client_server_protocol/user/set_user_name_response.h"
#include "client_server_protocol/user/set_user_password_request.h"
#include "client_server_protocol/user/set_user_password_response.h"
#include "client_server_protocol/user/set_user_profile_fields_request.h"
#include "client_server_protocol/user/set_user_status_request.h"
#include "client_server_protocol/user/users_by_user_ids_request.h"
#include "client_server_protocol/user/users_by_user_ids_response.h"
#include "engine/engine_error.h"
#include "engine/server_property_engine.h"
#include "log_capture.h"
#include "persistent_data_entities/server_options/directory_server_options.h"
#include "qtaux/qtaux_core/input_validators/password_input_validator.h"
#include "qtaux/qtaux_core/input_validators/user_name_input_validator.h"

#include <QtCore/QRegularExpression>

namespace user_administration_handlers_test {

using namespace client_server_protocol;

class UserAdministrationHandlersTest : public handler_test::HandlerFixture
{
protected:
    void SetUp() override
    {
        HandlerFixture::SetUp();
        createUser(1, QStringLiteral("alice"), QStringLiteral("alice-password"));
        createUser(2, QStringLiteral("bob"), QStringLiteral("bob-password"));
        // The trailing true sets the admin flag on id 3, which kAdmin names as the requester.
        createUser(3, QStringLiteral("carol"), QStringLiteral("carol-password"), UserStatus::Active, true);
    }

    // Queries the user engine afresh on every call, so a read after a request sees what the
    // handler wrote.
    User stored(qint64 userId) { return m_engine->userEngine()->findUserByUserId(userId); }

    // An empty error text is how these tests recognise a successful request.
    static QString errorOf(const Response &response) { return response.error().errorText(); }

    static constexpr qint64 kAdmin = 3;
};

TEST_F(UserAdministrationHandlersTest, CreateUserRefusesInvalidOrTakenNamesAndPasswordsAndCreatesNothing)
{
    struct Case
    {
        const char *label;
        QString userName;
        QString password;
        QString expectedError;
    };
    // One character longer than any name the validator is expected to accept in this case.
    const QString longName(129, u'n');
    const QString nonAscii = QStringLiteral("j\u00f6rg");
    UserNameInputValidator nameValidator;
    PasswordInputValidator passwordValidator(1);
    const QList<Case> cases = {
        {"129 characters", longName, "pw", nameValidator.validate(longName).message()},
        {"non-ASCII", nonAscii, "pw", nameValidator.validate(nonAscii).message()},
        {"taken", "alice", "pw", QStringLiteral("The \"alice\" username is already taken")},
        {"empty password", "newcomer", "", passwordValidator.validate(QString()).message()},
        {"blank in password", "newcomer", "a b", passwordValidator.validate(QStringLiteral("a b")).message()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // An empty expected message would equal the text of a successful response and let an
        // accepted request pass unnoticed.
        ASSERT_FALSE(c.expectedError.isEmpty());
        // Counted per case, so the size check after the request shows this case created nothing
        // even though cases share the store.
        const qint64 usersBefore = m_engine->userEngine()->selectAllUsers().size();
        const auto response = ask<CreateUserResponse>(CreateUserRequest(11, c.userName, c.password, {}), kAdmin);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->error().errorCode(), ResponseErrorCode::CommonError);
        EXPECT_EQ(errorOf(*response), c.expectedError);
        EXPECT_TRUE(response->createdUser().isNull());
        EXPECT_EQ(m_engine->userEngine()->selectAllUsers().size(), usersBefore);
    }
}

TEST_F(UserAdministrationHandlersTest, CreateUserNeverAnswersAnotherUserForAnIdInUse)
{
    // The counter still hands out the ids of the users made with fixed ids.
    const auto response =
        ask<CreateUserResponse>(CreateUserRequest(13, QStringLiteral("erin"), QStringLiteral("erin-pw"), {}), kAdmin);
    ASSERT_TRUE(response);
    // Users 1 to 3 were made with fixed ids, so the engine's next id is already taken; the handler
    // answers a generic error and does not hand back the existing user.
    EXPECT_EQ(errorOf(*response), QStringLiteral("Cannot create user"));
    EXPECT_TRUE(response->createdUser().isNull());
    // Checks by name that no record was stored under the refused id.
    EXPECT_TRUE(m_engine->userEngine()->findUserByUserName(QStringLiteral("erin")).isNull());
}

TEST_F(UserAdministrationHandlersTest, CreateUserAnswersTheStoredUserWithItsHash)
{
    // Moves the id counter past the fixed ids, unlike the previous test, so this creation can
    // succeed.
    skipUserIdsUpTo(3);
    UserProperties properties;
    properties.setFirstName(QStringLiteral("Dana"));
    // The forced flag is passed in the request and must come back unchanged in the
    // whole-properties comparison below.
    properties.setIsUserForcedToChangeItsPassword(true);
    const auto response =
        ask<CreateUserResponse>(CreateUserRequest(12, QStringLiteral("dana"), QStringLiteral("dana-pw"), properties), kAdmin);
    ASSERT_TRUE(response);
    EXPECT_TRUE(errorOf(*response).isEmpty());
    const User created = response->createdUser();
    ASSERT_FALSE(created.isNull());
    EXPECT_EQ(created.userName(), QStringLiteral("dana"));
    // Relies on User::hashPassword giving the same hash for the same plaintext.
    EXPECT_EQ(created.passwordHash(), User::hashPassword(QStringLiteral("dana-pw")));
    EXPECT_EQ(created.status(), UserStatus::Active);
    // The new user is not an administrator, even though the requester is.
    EXPECT_FALSE(created.isAdmin());
    EXPECT_EQ(created.properties(), properties);
    EXPECT_EQ(stored(created.userId()).userName(), QStringLiteral("dana"));
}

TEST_F(UserAdministrationHandlersTest, PasswordChangeChecksTheCurrentPasswordOfNonAdministratorsAndClearsTheForcedFlag)
{
    // The forced reset replaces user 1's password with a temporary one and sets the forced flag;
    // the temporary password is the current password for the cases below.
    const auto forced =
        ask<ForceUserToChangeItsPasswordResponse>(ForceUserToChangeItsPasswordRequest(20, 1), kAdmin);
    ASSERT_TRUE(forced);
    const QString temporary = forced->newTemporaryPassword();

    struct Case
    {
        const char *label;
        qint64 requester;
        QString currentPassword;
        QString newPassword;
        QString expectedError;
    };
    // Cases share user 1's state: the first uses the original password, which no longer matches
    // after the reset; the third sets "next-2"; the fourth is an administrator changing it with no
    // current password at all.
    const QList<Case> cases = {
        {"wrong current password", 1, "alice-password", "next-1",
         "Provided current password and real current password do not match."},
        {"invalid new password", 1, temporary, "", PasswordInputValidator(1).validate(QString()).message()},
        {"own account, right current password", 1, temporary, "next-2", QString()},
        {"administrator without current password", kAdmin, QString(), "next-3", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Read per case because an earlier successful case changes the hash.
        const QString hashBefore = stored(1).passwordHash();
        const auto response =
            ask<SetUserPasswordResponse>(SetUserPasswordRequest(21, 1, c.currentPassword, c.newPassword), c.requester);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->userId(), 1);
        EXPECT_EQ(errorOf(*response), c.expectedError);
        if (c.expectedError.isEmpty()) {
            EXPECT_EQ(stored(1).passwordHash(), User::hashPassword(c.newPassword));
            // A successful change clears the forced flag set by the reset.
            EXPECT_FALSE(stored(1).properties().isUserForcedToChangeItsPassword());
        } else {
            EXPECT_EQ(stored(1).passwordHash(), hashBefore);
            // Holds only because both failing cases come before the first successful one, which
            // clears the flag.
            EXPECT_TRUE(stored(1).properties().isUserForcedToChangeItsPassword());
        }
    }
}

TEST_F(UserAdministrationHandlersTest, ForcedResetGivesAHexPasswordThatNeverReachesTheLog)
{
    // Collects log lines while it lives, so the loop below sees every line written during the
    // reset.
    LogCapture log;
    const auto response = ask<ForceUserToChangeItsPasswordResponse>(ForceUserToChangeItsPasswordRequest(30, 2), kAdmin);
    ASSERT_TRUE(response);
    EXPECT_TRUE(errorOf(*response).isEmpty());
    EXPECT_EQ(response->userId(), 2);
    const QString temporary = response->newTemporaryPassword();
    // Exactly 32 lowercase hexadecimal characters; the password is streamed into the failure
    // message so a mismatch shows the value.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(temporary).hasMatch()) << temporary.toStdString();
    EXPECT_EQ(stored(2).passwordHash(), User::hashPassword(temporary));
    EXPECT_TRUE(stored(2).properties().isUserForcedToChangeItsPassword());
    for (const QString &line : log.messages()) {
        EXPECT_FALSE(line.contains(temporary));
        // Neither the plaintext nor its hash may appear in any log line.
        EXPECT_FALSE(line.contains(User::hashPassword(temporary)));
    }

    const auto unknown = ask<ForceUserToChangeItsPasswordResponse>(ForceUserToChangeItsPasswordRequest(31, 77), kAdmin);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(errorOf(*unknown), EngineError::userNotFound(77));
    // No temporary password is handed out for an unknown user.
    EXPECT_TRUE(unknown->newTemporaryPassword().isEmpty());
}

TEST_F(UserAdministrationHandlersTest, ForcedResetIsRefusedWithTheDirectoryServerOn)
{
    DirectoryServerOptions options = m_engine->serverPropertyEngine()->directoryServerOptions();
    // Rebuilds the current options through the constructor with its first argument set to true and
    // every other field copied unchanged.
    options = DirectoryServerOptions(true, options.hostPort(), options.isSslEnabled(), options.adminDn(),
                                     options.adminPassword(), options.baseDnForUserAuth(), options.attrNameForUserAuth(),
                                     options.isUserSyncEnabled(), options.userSyncIntervalInMillis(),
                                     options.fieldMapping());
    m_engine->serverPropertyEngine()->setDirectoryServerOptions(options);
    const QString hashBefore = stored(2).passwordHash();
    const auto response = ask<ForceUserToChangeItsPasswordResponse>(ForceUserToChangeItsPasswordRequest(32, 2), kAdmin);
    ASSERT_TRUE(response);
    EXPECT_EQ(errorOf(*response), QStringLiteral("User password reset is not available when using Directory Server"));
    EXPECT_TRUE(response->newTemporaryPassword().isEmpty());
    // The refusal leaves both the hash and the forced flag as they were.
    EXPECT_EQ(stored(2).passwordHash(), hashBefore);
    EXPECT_FALSE(stored(2).properties().isUserForcedToChangeItsPassword());
}

TEST_F(UserAdministrationHandlersTest, ProfileKeepsTheFirstAddressAndTheStoredPermissionsAndFlags)
{
    UserProperties before = stored(1).properties();
    GlobalPermissions personal;
    personal.setCanSeeOtherUsersPropertiesPersonalDetails(PermissionState::Denied);
    before.setPersonalGlobalPermissions(personal);
    before.setIsUserFromDirectoryServer(true);
    // Written straight through the user engine, bypassing the handlers, to plant a denied personal
    // permission and the directory-server flag that the request must not overwrite.
    m_engine->userEngine()->updateUser(User(1, "alice", stored(1).passwordHash(), UserStatus::Active, false, before, 1, 2));

    UserProperties fields;
    fields.setFirstName(QStringLiteral("Alice"));
    fields.setJobTitle(QStringLiteral("Engineer"));
    fields.setPhoneNumbers({QStringLiteral("+1 555")});
    // Three addresses are sent; only the first is kept.
    fields.setEmailAddresses({QStringLiteral("a@x.org"), QStringLiteral("b@x.org"), QStringLiteral("c@x.org")});
    // Set in the request, yet expected false afterwards: the handler does not take this flag from
    // the profile fields.
    fields.setIsUserForcedToChangeItsPassword(true);
    const auto response = ask<SetUserProfileFieldsResponse>(SetUserProfileFieldsRequest(40, 1, fields), kAdmin);
    ASSERT_TRUE(response);
    EXPECT_TRUE(errorOf(*response).isEmpty());
    const UserProperties after = stored(1).properties();
    EXPECT_EQ(after.firstName(), QStringLiteral("Alice"));
    EXPECT_EQ(after.jobTitle(), QStringLiteral("Engineer"));
    EXPECT_EQ(after.phoneNumbers(), QStringList{QStringLiteral("+1 555")});
    EXPECT_EQ(after.emailAddresses(), QStringList{QStringLiteral("a@x.org")});
    // The permissions and the directory-server flag come from the stored record, not from the
    // request.
    EXPECT_EQ(after.personalGlobalPermissions(), personal);
    EXPECT_FALSE(after.isUserForcedToChangeItsPassword());
    EXPECT_TRUE(after.isUserFromDirectoryServer());
}

TEST_F(UserAdministrationHandlersTest, ChangesOfAnUnknownUserAnswerNotFoundAndStoreNothing)
{
    const QString expected = EngineError::userNotFound(77);
    // Each request goes out as the base Response type so that all five kinds fit one vector, each
    // paired with a label for SCOPED_TRACE.
    const std::vector<std::pair<const char *, std::unique_ptr<Response>>> responses = [&] {
        std::vector<std::pair<const char *, std::unique_ptr<Response>>> all;
        all.emplace_back("name", ask<Response>(SetUserNameRequest(50, 77, QStringLiteral("ghost")), kAdmin));
        all.emplace_back("password", ask<Response>(SetUserPasswordRequest(51, 77, "", "pw"), kAdmin));
        all.emplace_back("profile", ask<Response>(SetUserProfileFieldsRequest(52, 77, {}), kAdmin));
        all.emplace_back("admin role", ask<Response>(SetUserAdminRoleRequest(53, 77, true), kAdmin));
        all.emplace_back("status", ask<Response>(SetUserStatusRequest(54, 77, UserStatus::Suspended), kAdmin));
        return all;
    }();
    for (const auto &[label, response] : responses) {
        SCOPED_TRACE(label);
        ASSERT_TRUE(response);
        EXPECT_EQ(errorOf(*response), expected);
    }
    // None of the refused changes created a record for id 77.
    EXPECT_TRUE(stored(77).isNull());
    // The requester himself unknown: a password change names him.
    const auto byGhost = ask<SetUserPasswordResponse>(SetUserPasswordRequest(55, 1, "alice-password", "pw"), 88);
    ASSERT_TRUE(byGhost);
    EXPECT_EQ(errorOf(*byGhost), EngineError::userNotFound(88));
}

TEST_F(UserAdministrationHandlersTest, RenameRoleAndStatusAreStored)
{
    const auto own = ask<SetUserNameResponse>(SetUserNameRequest(60, 2, QStringLiteral("bob")), kAdmin);
    ASSERT_TRUE(own);
    // Renaming a user to the name it already has is refused as taken, so the uniqueness check does
    // not skip the user's own record.
    EXPECT_EQ(errorOf(*own), QStringLiteral("The \"bob\" username is already taken"));
    const auto renamed = ask<SetUserNameResponse>(SetUserNameRequest(61, 2, QStringLiteral("robert")), kAdmin);
    ASSERT_TRUE(renamed);
    EXPECT_TRUE(errorOf(*renamed).isEmpty());
    EXPECT_EQ(renamed->userId(), 2);
    EXPECT_EQ(stored(2).userName(), QStringLiteral("robert"));

    // Only the presence of a response is asserted here; the stored record shows whether the change
    // took effect.
    ASSERT_TRUE(ask<Response>(SetUserAdminRoleRequest(62, 2, true), kAdmin));
    EXPECT_TRUE(stored(2).isAdmin());
    ASSERT_TRUE(ask<Response>(SetUserStatusRequest(63, 2, UserStatus::Suspended), kAdmin));
    EXPECT_EQ(stored(2).status(), UserStatus::Suspended);
    // Role and status changes leave the password hash untouched.
    EXPECT_EQ(stored(2).passwordHash(), User::hashPassword(QStringLiteral("bob-password")));
}

TEST_F(UserAdministrationHandlersTest, SearchRanksByMatchPositionKeepsFiveAndStripsHashes)
{
    // "an" at positions 0, 1, 2, 3, 4, 5 and 6 of the names; one only in the display name.
    const QStringList names = {"anna", "xanthe", "joanne", "briana", "meghan", "kristan", "zzzzzzan"};
    qint64 id = 10;
    for (const QString &name : names) {
        createUser(id++, name, QStringLiteral("pw"));
    }
    UserProperties nicknamed;
    nicknamed.setNickname(QStringLiteral("Quokka"));
    // Made directly through the engine; its user name does not contain the phrase, so only the
    // nickname can match.
    m_engine->userEngine()->createUser(User(30, "user30", User::hashPassword("pw"), UserStatus::Active, false, nicknamed, 1, 1));

    // The phrase is trimmed and matched case-insensitively; results are ordered by match position
    // and cut to five, so the names with the match at positions 5 and 6 drop out.
    const auto found = ask<SearchUserResponse>(SearchUserRequest(70, QStringLiteral(" AN ")), kAdmin);
    ASSERT_TRUE(found);
    QStringList foundNames;
    for (const User &user : found->foundUsers()) {
        foundNames.append(user.userName());
        // Search results never carry password hashes.
        EXPECT_TRUE(user.passwordHash().isEmpty());
    }
    EXPECT_EQ(foundNames, (QStringList{"anna", "xanthe", "joanne", "briana", "meghan"}));

    // "QUOK" matches the nickname "Quokka" despite the case difference.
    const auto byDisplayName = ask<SearchUserResponse>(SearchUserRequest(71, QStringLiteral("QUOK")), kAdmin);
    ASSERT_TRUE(byDisplayName);
    ASSERT_EQ(byDisplayName->foundUsers().size(), 1);
    EXPECT_EQ(byDisplayName->foundUsers().first().userId(), 30);

    // A phrase that trims to nothing finds no one, rather than every user.
    const auto blanks = ask<SearchUserResponse>(SearchUserRequest(72, QStringLiteral("   ")), kAdmin);
    ASSERT_TRUE(blanks);
    EXPECT_TRUE(blanks->foundUsers().isEmpty());
}

TEST_F(UserAdministrationHandlersTest, OtherUsersDetailsAreEmptiedWithoutThePersonalDetailsPermission)
{
    for (const qint64 userId : {1, 2}) {
        UserProperties properties;
        properties.setFirstName(QStringLiteral("First%1").arg(userId));
        properties.setEmailAddress(QStringLiteral("u%1@x.org").arg(userId));
        GlobalPermissions personal;
        personal.setCanSeeOtherUsersPropertiesPersonalDetails(PermissionState::Denied);
        properties.setPersonalGlobalPermissions(personal);
        const User user = stored(userId);
        // Users 1 and 2 each get a first name, an address and a denied personal-details
        // permission, with the admin flag cleared.
        m_engine->userEngine()->updateUser(User(userId, user.userName(), user.passwordHash(), user.status(), false,
                                                properties, 1, 2));
    }
    struct Case
    {
        const char *label;
        qint64 requester;
        bool seesBobsDetails;
    };
    for (const Case &c : {Case{"denied user", 1, false}, Case{"administrator", kAdmin, true}}) {
        SCOPED_TRACE(c.label);
        // The duplicate-free set asks for 1, 2 and the unknown 99; 99 is left out of the answer
        // without an error, leaving two users.
        const auto response = ask<UsersByUserIdsResponse>(UsersByUserIdsRequest(80, FlatSet<qint64>({2, 1, 99})), c.requester);
        ASSERT_TRUE(response);
        ASSERT_EQ(response->users().size(), 2);
        const User alice = response->users().find(1);
        const User bob = response->users().find(2);
        EXPECT_TRUE(alice.passwordHash().isEmpty());
        EXPECT_TRUE(bob.passwordHash().isEmpty());
        // Bob's first name and first address are empty exactly when the requester may not see
        // other users' details.
        EXPECT_EQ(bob.properties().firstName().isEmpty(), !c.seesBobsDetails);
        EXPECT_EQ(bob.properties().firstEmailAddress().isEmpty(), !c.seesBobsDetails);
        if (c.requester == 1) {
            // A denied requester still gets his own details in full.
            EXPECT_EQ(alice.properties().firstName(), QStringLiteral("First1"));
        }
    }
}

// A search by a requester who may not see other users' personal details
// matches what the users' stripped records show and nothing more: a hidden
// name is no oracle. The requester's own details stay his.
TEST_F(UserAdministrationHandlersTest, SearchMatchesNoHiddenDetail)
{
    // Rewrites a user's properties while keeping name, hash, status and admin flag; the job title
    // is a detail that must be emptied for a denied requester.
    const auto setDetails = [this](qint64 userId, const QString &first, const QString &last, const QString &nickname,
                                   PermissionState seesOthersDetails) {
        UserProperties properties;
        properties.setFirstName(first);
        properties.setLastName(last);
        properties.setNickname(nickname);
        properties.setJobTitle(QStringLiteral("Secret agent"));
        GlobalPermissions personal;
        personal.setCanSeeOtherUsersPropertiesPersonalDetails(seesOthersDetails);
        properties.setPersonalGlobalPermissions(personal);
        const User user = stored(userId);
        m_engine->userEngine()->updateUser(
            User(userId, user.userName(), user.passwordHash(), user.status(), user.isAdmin(), properties, 1, 2));
    };
    // User 1 is denied other users' details, user 2 is granted them, and user 4 inherits the
    // setting and has only a nickname.
    setDetails(1, QStringLiteral("Alicia"), QStringLiteral("Zeta"), QString(), PermissionState::Denied);
    setDetails(2, QStringLiteral("Roberta"), QStringLiteral("Quill"), QString(), PermissionState::Granted);
    createUser(4, QStringLiteral("dora"), QStringLiteral("pw"));
    setDetails(4, QString(), QString(), QStringLiteral("Nightowl"), PermissionState::Inherited);

    struct Case
    {
        const char *label;
        qint64 requester;
        QString phrase;
        QList<qint64> found;
    };
    // Requester 1 may match other users only by user name; the administrator and the granted user
    // 2 may match hidden names and nicknames.
    const QList<Case> cases = {
        {"hidden first name", 1, "robert", {}},
        {"hidden last name", 1, "quill", {}},
        {"hidden nickname", 1, "nightowl", {}},
        {"user name stays findable", 1, "bob", {2}},
        {"own hidden-from-others name", 1, "alicia", {1}},
        {"administrator sees names", kAdmin, "robert", {2}},
        {"administrator sees nicknames", kAdmin, "nightowl", {4}},
        {"allowed user sees names", 2, "zeta", {1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const auto response = ask<SearchUserResponse>(SearchUserRequest(90, c.phrase), c.requester);
        ASSERT_TRUE(response);
        QList<qint64> foundIds;
        for (const User &user : response->foundUsers()) {
            foundIds.append(user.userId());
            // For the denied requester, every other user's record comes back without details, and
            // its display name falls back to the user name.
            if (c.requester == 1 && user.userId() != 1) {
                EXPECT_TRUE(user.properties().firstName().isEmpty());
                EXPECT_TRUE(user.properties().jobTitle().isEmpty());
                EXPECT_EQ(user.displayName(), user.userName());
            }
        }
        // Compared as an ordered list; each case expects at most one hit.
        EXPECT_EQ(foundIds, c.found);
    }
}

} // namespace user_administration_handlers_test
