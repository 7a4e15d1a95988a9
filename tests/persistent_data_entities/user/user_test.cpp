/*
 * Unit tests for the user entity types: the UserStatus and UserPropertyKey enumeration wrappers,
 * User and UserPicture. Each test builds values directly and checks conversions, text forms and
 * derived values. LogCapture collects Qt log messages, so tests can assert two things: valid input
 * logs nothing, and out-of-range numbers log a critical message while still returning a fallback
 * value.
 */
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_picture.h"
#include "persistent_data_entities/user/user_property_key.h"
#include "persistent_data_entities/user/user_status.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

namespace {

TEST(UserStatus, FromIntAndName)
{
    // Created before the first conversion so every message from this test is collected.
    LogCapture log;
    EXPECT_EQ(UserStatus::fromInt(0), UserStatus::Active);
    EXPECT_EQ(UserStatus::fromInt(1), UserStatus::Suspended);
    EXPECT_EQ(UserStatus::fromInt(2), UserStatus::DeletionInProgress);
    EXPECT_EQ(UserStatus(UserStatus::Active).name(), QStringLiteral("Active"));
    EXPECT_EQ(UserStatus(UserStatus::Suspended).name(), QStringLiteral("Suspended"));
    EXPECT_EQ(UserStatus(UserStatus::DeletionInProgress).name(), QStringLiteral("DeletionInProgress"));
    EXPECT_EQ(UserStatus::allValues(),
              (QList<UserStatus>{UserStatus::Active, UserStatus::Suspended, UserStatus::DeletionInProgress}));
    // Valid conversions must log nothing; this is checked before the invalid calls below add their
    // messages.
    EXPECT_TRUE(log.messages().isEmpty());

    // An out-of-range number falls back to Suspended, not to the first value Active, and logs a
    // critical message naming the input.
    EXPECT_EQ(UserStatus::fromInt(7), UserStatus::Suspended);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected intValue: 7")));
    // Constructing from a raw qint8 bypasses fromInt, so the invalid value reaches name(), which
    // returns its decimal text -3 and logs it.
    EXPECT_EQ(UserStatus(qint8(-3)).name(), QStringLiteral("-3"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected m_value: -3")));
}

// The table covers all nine ordered pairs. Moving to the same status is refused, and Active and
// Suspended may move either way. Both may enter DeletionInProgress, and from DeletionInProgress
// only Suspended is reachable.
TEST(UserStatus, Transitions)
{
    const UserStatus A = UserStatus::Active, S = UserStatus::Suspended, X = UserStatus::DeletionInProgress;
    struct Case
    {
        UserStatus from;
        UserStatus to;
        bool allowed;
    };
    const Case cases[] = {
        {A, A, false}, {A, S, true},  {A, X, true},  //
        {S, A, true},  {S, S, false}, {S, X, true},  //
        {X, A, false}, {X, S, true},  {X, X, false},
    };
    // The streamed names label a failing pair, e.g. Suspended -> Active.
    for (const Case &c : cases) {
        EXPECT_EQ(c.from.isTransitionAllowed(c.to), c.allowed) << c.from.name().toStdString() << " -> "
                                                               << c.to.name().toStdString();
    }
    // A target outside the three values is refused and reported as a critical message naming it.
    LogCapture log;
    EXPECT_FALSE(A.isTransitionAllowed(UserStatus(qint8(5))));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected newValue: 5")));
}

// allValues() must list all 18 keys in numeric order, so list position, toInt() and fromInt()
// agree for 0 to 17, and names[i] is the name of key i.
TEST(UserPropertyKey, FromIntNameAndAllValues)
{
    const char *names[] = {"Undefined",
                           "Title",
                           "FirstName",
                           "MiddleName",
                           "LastName",
                           "Nickname",
                           "DateOfBirth",
                           "JobTitle",
                           "JobDepartment",
                           "JobDescription",
                           "PhoneNumbers",
                           "EmailAddresses",
                           "SocialProfileUrls",
                           "PostalAddresses",
                           "PersonalGlobalPermissions",
                           "IsUserForcedToChangeItsPassword",
                           "IsUserFromDirectoryServer",
                           "UserAvatar"};
    const QList<UserPropertyKey> &all = UserPropertyKey::allValues();
    ASSERT_EQ(all.size(), 18);
    LogCapture log;
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(all.at(i).toInt(), i);
        EXPECT_EQ(UserPropertyKey::fromInt(i).toInt(), i);
        EXPECT_EQ(all.at(i).name(), QLatin1String(names[i]));
    }
    EXPECT_TRUE(log.messages().isEmpty());
    // An unknown number such as 99 falls back to Undefined and is logged; a raw qint16 of 300
    // keeps its value, and its name() is the digits.
    EXPECT_EQ(UserPropertyKey::fromInt(99), UserPropertyKey::Undefined);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected intValue: 99")));
    EXPECT_EQ(UserPropertyKey(qint16(300)).name(), QStringLiteral("300"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected m_value: 300")));
}

// A default-constructed User is null, with zero id and timestamps, empty strings, Active status,
// no admin flag and default properties; toString() collapses to User[Null].
TEST(User, NullUser)
{
    const User user;
    EXPECT_TRUE(user.isNull());
    EXPECT_EQ(user.userId(), 0);
    EXPECT_TRUE(user.userName().isEmpty());
    EXPECT_TRUE(user.passwordHash().isEmpty());
    EXPECT_EQ(user.status(), UserStatus::Active);
    EXPECT_FALSE(user.isAdmin());
    EXPECT_TRUE(user.properties() == UserProperties());
    EXPECT_EQ(user.createdUtcMillis(), 0);
    EXPECT_EQ(user.lastModifiedUtcMillis(), 0);
    EXPECT_EQ(user.toString(), QStringLiteral("User[Null]"));
}

// toString() lists every field except the password hash, in constructor order, embedding the
// properties' own toString().
TEST(User, ToStringNeverPrintsTheHash)
{
    UserProperties properties;
    properties.setNickname(QStringLiteral("Bobby"));
    const QString hash = User::hashPassword(QStringLiteral("secret"));
    // Arguments in order: id, user name, password hash, status, admin flag, properties, then
    // created and last-modified milliseconds.
    const User user(5, QStringLiteral("bob"), hash, UserStatus::Suspended, true, properties, 100, 200);
    EXPECT_FALSE(user.isNull());
    EXPECT_EQ(user.toString(), QStringLiteral("User[m_userId=5, m_userName=bob, m_status.name()=Suspended, "
                                              "m_isAdmin=true, m_properties=")
                                   + properties.toString()
                                   + QStringLiteral(", m_createdUtcMillis=100, m_lastModifiedUtcMillis=200]"));
    // Even a substring check must fail, so the hash appears nowhere in the text.
    EXPECT_FALSE(user.toString().contains(hash));
}

// hashPassword is deterministic and case sensitive and yields 40 lowercase hex characters; the two
// fixed results pin the exact output for one word and for a null string.
TEST(User, HashPassword)
{
    EXPECT_EQ(User::hashPassword(QStringLiteral("password")), QStringLiteral("5bc321d213e91c51bdc9f308e3206873acf1293f"));
    EXPECT_EQ(User::hashPassword(QString()), QStringLiteral("da65b2d789c8e4755ffccaefdd482ef14ac16e40"));
    EXPECT_NE(User::hashPassword(QStringLiteral("Password")), User::hashPassword(QStringLiteral("password")));
    const QRegularExpression lowerHex(QStringLiteral("^[0-9a-f]{40}$"));
    // Non-Latin characters, a single space and a 1000-character input all keep the 40-character
    // lowercase hex form.
    for (const QString &password : {QStringLiteral("ä€😀"), QStringLiteral(" "), QString(1000, QLatin1Char('x'))}) {
        EXPECT_TRUE(lowerHex.match(User::hashPassword(password)).hasMatch());
    }
}

// displayName picks the trimmed nickname if it is not blank. Otherwise it uses the first and last
// names joined by one space, or whichever one is present. Failing those, it uses the user name
// exactly as stored, spaces included.
TEST(User, DisplayName)
{
    struct Case
    {
        const char *name;
        QString nickname;
        QString firstName;
        QString lastName;
        QString userName;
        QString expected;
    };
    const Case cases[] = {
        {"nickname wins, trimmed", QStringLiteral(" Bobby "), QStringLiteral("Robert"), QStringLiteral("Smith"),
         QStringLiteral("bob"), QStringLiteral("Bobby")},
        {"blank nickname, first name only", QStringLiteral("  "), QStringLiteral("Robert"), QString(),
         QStringLiteral("bob"), QStringLiteral("Robert")},
        {"last name only", QString(), QString(), QStringLiteral("Smith"), QStringLiteral("bob"),
         QStringLiteral("Smith")},
        {"first and last", QString(), QStringLiteral("Robert"), QStringLiteral("Smith"), QStringLiteral("bob"),
         QStringLiteral("Robert Smith")},
        {"nothing: user name untrimmed", QString(), QString(), QString(), QStringLiteral(" bob "),
         QStringLiteral(" bob ")},
    };
    for (const Case &c : cases) {
        // Labels any failure with the case name, since every case runs from the same line.
        SCOPED_TRACE(c.name);
        UserProperties properties;
        properties.setNickname(c.nickname);
        properties.setFirstName(c.firstName);
        properties.setLastName(c.lastName);
        // Only the properties and user name matter here; the hash is empty and the other fields
        // are fixed.
        const User user(1, c.userName, QString(), UserStatus::Active, false, properties, 0, 0);
        EXPECT_EQ(user.displayName(), c.expected);
    }
}

// A default UserPicture is null with id 0 and no image; a filled one reports only the image
// length, 8 here, never the bytes.
TEST(UserPicture, NullAndText)
{
    const UserPicture null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.userId(), 0);
    EXPECT_TRUE(null.imageData().isEmpty());
    EXPECT_EQ(null.toString(), QStringLiteral("UserPicture[Null]"));

    const UserPicture picture(7, QByteArray("\x89PNG....", 8), UserPictureProperties(), 10, 20);
    EXPECT_FALSE(picture.isNull());
    EXPECT_EQ(picture.toString(), QStringLiteral("UserPicture[m_userId=7, m_imageData.length()=8, "
                                                 "m_properties=UserPictureProperties[], m_createdUtcMillis=10, "
                                                 "m_lastModifiedUtcMillis=20]"));

    // Default picture properties serialise to no bytes, and bytes that do not parse give
    // properties that also serialise to no bytes.
    EXPECT_TRUE(UserPictureProperties().toByteArray().isEmpty());
    EXPECT_TRUE(UserPictureProperties::fromByteArray(QByteArray("junk")).toByteArray().isEmpty());
}

} // namespace
