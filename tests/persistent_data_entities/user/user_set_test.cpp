/*
 * Tests UserSet, a collection of users kept in user-id order. The tests cover building and
 * inserting, removal and lookup, selections by role or id, the two scrubbing operations and the
 * ranked name search. makeUser defaults the user name to user followed by the id, hashes that name
 * as the password and uses the id for both times, so tests pass only what they need. idsOf lists a
 * set's ids in iteration order.
 */
#include "persistent_data_entities/user/user_set.h"

#include <gtest/gtest.h>

namespace {

User makeUser(qint64 id, const QString &userName = QString(), bool isAdmin = false,
              const QString &nickname = QString(), const QString &firstName = QString(),
              const QString &lastName = QString())
{
    UserProperties properties;
    properties.setNickname(nickname);
    properties.setFirstName(firstName);
    properties.setLastName(lastName);
    const QString name = userName.isEmpty() ? QStringLiteral("user%1").arg(id) : userName;
    // Arguments run id, name, hash, status, admin flag, properties, created and last modified; the
    // RemovePersonalDetails test relies on the last two.
    return User(id, name, User::hashPassword(name), UserStatus::Active, isAdmin, properties, id, id);
}

QList<qint64> idsOf(const UserSet &set)
{
    QList<qint64> ids;
    for (const User &user : set) {
        ids.append(user.userId());
    }
    return ids;
}

TEST(UserSet, ConstructionSortsAndKeepsTheFirstOfEachId)
{
    // Ids 5 and 2 each appear twice, and the user given first for each (first5, user2) is kept.
    const UserSet set(QList<User>{makeUser(5, QStringLiteral("first5")), makeUser(2), makeUser(5, QStringLiteral("second5")),
                                  makeUser(9), makeUser(2, QStringLiteral("second2"))});
    EXPECT_EQ(idsOf(set), (QList<qint64>{2, 5, 9}));
    EXPECT_EQ(set.find(5).userName(), QStringLiteral("first5"));
    EXPECT_EQ(set.find(2).userName(), QStringLiteral("user2"));
    EXPECT_EQ(set.size(), 3);
    // The debug text lists ids only.
    EXPECT_EQ(set.toString(), QStringLiteral("UserSet[2, 5, 9]"));
    EXPECT_EQ(UserSet().toString(), QStringLiteral("UserSet[]"));
    EXPECT_TRUE(UserSet().isEmpty());
}

TEST(UserSet, InsertRemoveFind)
{
    struct Case
    {
        const char *name;
        QList<qint64> start;
        qint64 inserted;
        QList<qint64> expected;
    };
    // Each case inserts the start ids and then a user named "new", so find confirms that a
    // replacement took the new user and not the old one.
    const Case cases[] = {
        {"into empty", {}, 4, {4}},
        {"append", {1, 3}, 8, {1, 3, 8}},
        {"replace last", {1, 3}, 3, {1, 3}},
        {"replace middle", {1, 3, 5}, 3, {1, 3, 5}},
        {"insert middle", {1, 5}, 3, {1, 3, 5}},
        {"insert front", {2, 5}, 1, {1, 2, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserSet set;
        for (qint64 id : c.start) {
            set.insert(makeUser(id));
        }
        set.insert(makeUser(c.inserted, QStringLiteral("new")));
        EXPECT_EQ(idsOf(set), c.expected);
        EXPECT_EQ(set.find(c.inserted).userName(), QStringLiteral("new"));
    }

    UserSet set(QList<User>{makeUser(1), makeUser(2), makeUser(3)});
    // Removing an id that is absent changes nothing.
    set.remove(7);
    set.remove(2);
    EXPECT_EQ(idsOf(set), (QList<qint64>{1, 3}));
    EXPECT_TRUE(set.find(2).isNull());
    // A missing id gives a null user whose id is 0.
    EXPECT_EQ(set.find(2).userId(), 0);
    EXPECT_FALSE(set.find(3).isNull());
}

TEST(UserSet, SelectionsKeepIdOrder)
{
    const UserSet set(QList<User>{makeUser(4, QString(), true), makeUser(1), makeUser(3, QString(), true), makeUser(2)});
    EXPECT_EQ(set.userIds().values(), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(idsOf(set.usersByAdminRole(true)), (QList<qint64>{3, 4}));
    EXPECT_EQ(idsOf(set.usersByAdminRole(false)), (QList<qint64>{1, 2}));
    // Id 99 is absent and simply skipped, and results follow id order rather than the order of the
    // request.
    EXPECT_EQ(idsOf(set.usersByUserIds(FlatSet<qint64>{4, 2, 99})), (QList<qint64>{2, 4}));
    EXPECT_TRUE(set.usersByUserIds(FlatSet<qint64>()).isEmpty());
}

TEST(UserSet, RemovePasswordHashes)
{
    UserSet set(QList<User>{makeUser(1, QStringLiteral("a"), true), makeUser(2)});
    const User before = set.find(1);
    // Every hash is emptied, while the name, admin flag, properties and debug text stay as they
    // were.
    set.removePasswordHashes();
    for (const User &user : set) {
        EXPECT_TRUE(user.passwordHash().isEmpty());
    }
    const User after = set.find(1);
    EXPECT_EQ(after.userName(), before.userName());
    EXPECT_TRUE(after.isAdmin());
    EXPECT_TRUE(after.properties() == before.properties());
    EXPECT_EQ(after.toString(), before.toString());
}

TEST(UserSet, RemovePersonalDetails)
{
    UserProperties full;
    full.setTitle(QStringLiteral("Dr."));
    full.setFirstName(QStringLiteral("Ada"));
    full.setMiddleName(QStringLiteral("K."));
    full.setLastName(QStringLiteral("Lovelace"));
    full.setNickname(QStringLiteral("ada"));
    full.setDateOfBirth(QDate(1990, 1, 2));
    full.setJobTitle(QStringLiteral("t"));
    full.setJobDepartment(QStringLiteral("d"));
    full.setJobDescription(QStringLiteral("j"));
    full.setPhoneNumbers({QStringLiteral("1")});
    full.setEmailAddresses({QStringLiteral("a@x"), QStringLiteral("b@x")});
    full.setSocialProfileUrls({QStringLiteral("u")});
    full.setPostalAddresses({QStringLiteral("p")});
    // Permissions mixing all three states must come through the scrubbing unchanged.
    const GlobalPermissions personal(PermissionState::Denied, PermissionState::Granted, PermissionState::Denied,
                                     PermissionState::Denied, PermissionState::Granted, PermissionState::Inherited,
                                     PermissionState::Denied);
    full.setPersonalGlobalPermissions(personal);
    full.setIsUserForcedToChangeItsPassword(true);
    full.setIsUserFromDirectoryServer(true);

    const QString hash = User::hashPassword(QStringLiteral("pw"));
    UserSet set(QList<User>{User(1, QStringLiteral("me"), hash, UserStatus::Active, false, full, 1, 2),
                            User(2, QStringLiteral("other"), hash, UserStatus::Suspended, true, full, 3, 4)});
    // User 1 is in the given set and keeps every detail; user 2 is scrubbed.
    set.removePersonalDetails(FlatSet<qint64>{1});

    EXPECT_TRUE(set.find(1).properties() == full);

    const User other = set.find(2);
    // The scrubbed profile is a default one apart from a single empty e-mail address, plus the
    // permissions and the two flags, which are kept.
    UserProperties stripped;
    stripped.setEmailAddress(QString());
    stripped.setPersonalGlobalPermissions(personal);
    stripped.setIsUserForcedToChangeItsPassword(true);
    stripped.setIsUserFromDirectoryServer(true);
    EXPECT_TRUE(other.properties() == stripped) << other.properties().toString().toStdString();
    EXPECT_EQ(other.properties().emailAddresses(), QStringList{QString()});
    // Fields outside the properties are untouched: the name, hash, status, admin flag and both
    // times.
    EXPECT_EQ(other.userName(), QStringLiteral("other"));
    EXPECT_EQ(other.passwordHash(), hash);
    EXPECT_EQ(other.status(), UserStatus::Suspended);
    EXPECT_TRUE(other.isAdmin());
    EXPECT_EQ(other.createdUtcMillis(), 3);
    EXPECT_EQ(other.lastModifiedUtcMillis(), 4);
}

TEST(UserSet, SearchUsers)
{
    const UserSet users(QList<User>{
        makeUser(1, QStringLiteral("xxann")),                                                   // user name at 2
        makeUser(2, QStringLiteral("annabel")),                                                 // user name at 0
        makeUser(3, QStringLiteral("zed"), false, QString(), QStringLiteral("Anna"), QString()), // display name at 0
        makeUser(4, QStringLiteral("bob")),                                                     // no match
        makeUser(5, QStringLiteral("ANN")),                                                     // user name at 0
        makeUser(6, QStringLiteral("xann"), false, QStringLiteral("Ann")),  // user name at 1 beats display name at 0
        makeUser(7, QStringLiteral("q"), false, QString(), QStringLiteral("Jo"), QStringLiteral("Ann")), // "Jo Ann" at 3
    });
    struct Case
    {
        const char *name;
        QString query;
        int maxCount;
        QList<qint64> expected;
    };
    // A user whose user name matches ranks by that match position, and any other by the position
    // in the display name. Equal positions go by id: ids 2, 3 and 5 at 0, then 6 at 1, 1 at 2 and
    // 7 at 3. Matching ignores case, and the query is trimmed first.
    const Case cases[] = {
        {"ranked, ties in id order", QStringLiteral("ann"), 10, {2, 3, 5, 6, 1, 7}},
        {"padded query", QStringLiteral("  Ann \t"), 10, {2, 3, 5, 6, 1, 7}},
        {"cut to the maximum", QStringLiteral("ann"), 2, {2, 3}},
        {"only the best", QStringLiteral("ann"), 1, {2}},
        {"zero", QStringLiteral("ann"), 0, {}},
        {"negative", QStringLiteral("ann"), -1, {}},
        {"blank query", QStringLiteral("   "), 5, {}},
        {"no match", QStringLiteral("nobody"), 5, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A maxCount of zero or less, or a blank query, gives no results; a positive count keeps
        // the best-ranked users.
        EXPECT_EQ(idsOf(UserSet::searchUsers(users, c.query, c.maxCount)), c.expected);
    }
}

} // namespace
