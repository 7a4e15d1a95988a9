/*
 * Tests UserProperties, a user's profile, serialized as an ArgMap keyed by UserPropertyKey.
 * fullProfile sets every member to a non-default value, including an empty postal address and
 * non-ASCII text, and most tests compare a round trip or a changed copy against it. The tests pin
 * down that every key is written even for defaults and that the date of birth travels as a Julian
 * day, with -1 for none. They also check that missing, mistyped or unknown keys fall back to
 * defaults without logging, and what equality, the e-mail helpers and toString do.
 */
#include "persistent_data_entities/user/user_properties.h"
#include "persistent_data_entities/user/user_property_key.h"
#include "qtaux/qtaux_core/serialization/arg_map.h"

#include "log_capture.h"
#include "permission_shorthands.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

UserProperties fullProfile()
{
    UserProperties p;
    p.setTitle(QStringLiteral("Dr."));
    p.setFirstName(QStringLiteral("Ada"));
    p.setMiddleName(QStringLiteral("K."));
    p.setLastName(QStringLiteral("Lovelace"));
    p.setNickname(QStringLiteral("ada"));
    p.setDateOfBirth(QDate(1995, 5, 20));
    p.setJobTitle(QStringLiteral("Engineer"));
    p.setJobDepartment(QStringLiteral("R&D"));
    p.setJobDescription(QStringLiteral("Builds\nengines"));
    p.setPhoneNumbers({QStringLiteral("+1 555"), QStringLiteral("+44 20")});
    p.setEmailAddresses({QStringLiteral("ada@example.org"), QStringLiteral("a@example.com")});
    p.setSocialProfileUrls({QStringLiteral("https://example.org/ada")});
    // The empty string in the middle must survive the round trip and count in equality.
    p.setPostalAddresses({QStringLiteral("1 Main St"), QString(), QStringLiteral("Ünïcode ✓")});
    p.setPersonalGlobalPermissions(GlobalPermissions(D, G, I, D, G, I, D));
    p.setIsUserForcedToChangeItsPassword(true);
    p.setIsUserFromDirectoryServer(true);
    return p;
}

TEST(UserProperties, RoundTrip)
{
    const UserProperties p = fullProfile();
    // Both a full profile and the defaults must come back equal.
    EXPECT_TRUE(UserProperties::fromByteArray(p.toByteArray()) == p);
    EXPECT_TRUE(UserProperties::fromByteArray(UserProperties().toByteArray()) == UserProperties());
}

TEST(UserProperties, EveryKeyIsWritten)
{
    ArgMap map;
    ASSERT_TRUE(ArgMap::fromByteArray(UserProperties().toByteArray(), &map));
    QString text;
    // Each output variable is preset to something the written default is not, so a matching result
    // proves the key was read rather than left alone.
    bool flag = true;
    QStringList list{QStringLiteral("x")};
    QByteArray bytes;
    qint32 day = 0;
    // Keys 1 to 5 and 7 to 9 must read as strings and keys 10 to 13 as string lists, which checks
    // their types as well as their presence.
    for (int key : {1, 2, 3, 4, 5, 7, 8, 9}) {
        EXPECT_TRUE(map.getString(static_cast<qint16>(key), &text)) << key;
    }
    for (int key : {10, 11, 12, 13}) {
        EXPECT_TRUE(map.getStringList(static_cast<qint16>(key), &list)) << key;
    }
    EXPECT_TRUE(map.getInt32(UserPropertyKey::DateOfBirth, &day));
    // A default profile has no date, which is written as -1.
    EXPECT_EQ(day, -1);
    EXPECT_TRUE(map.getByteArray(UserPropertyKey::PersonalGlobalPermissions, &bytes));
    // Default permissions are written as the bytes of a default GlobalPermissions.
    EXPECT_EQ(bytes, GlobalPermissions().toByteArray());
    EXPECT_TRUE(map.getBool(UserPropertyKey::IsUserForcedToChangeItsPassword, &flag));
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_TRUE(map.getBool(UserPropertyKey::IsUserFromDirectoryServer, &flag));
    EXPECT_FALSE(flag);
}

TEST(UserProperties, DateOfBirthIsAJulianDay)
{
    UserProperties p;
    p.setDateOfBirth(QDate(2000, 1, 1));
    ArgMap map;
    ASSERT_TRUE(ArgMap::fromByteArray(p.toByteArray(), &map));
    // Qt's Julian day for 1 January 2000 is 2451545, and the reader turns it back into the same
    // date.
    EXPECT_EQ(map.int32Value(UserPropertyKey::DateOfBirth, 0), 2451545);
    EXPECT_EQ(UserProperties::fromByteArray(p.toByteArray()).dateOfBirth(), QDate(2000, 1, 1));

    // No date, and an invalid one, are written as -1 and read back as none.
    for (const QDate &date : {QDate(), QDate(2001, 2, 30)}) {
        UserProperties none;
        none.setDateOfBirth(date);
        ASSERT_TRUE(ArgMap::fromByteArray(none.toByteArray(), &map));
        EXPECT_EQ(map.int32Value(UserPropertyKey::DateOfBirth, 0), -1);
        EXPECT_TRUE(UserProperties::fromByteArray(none.toByteArray()).dateOfBirth().isNull());
    }
}

TEST(UserProperties, BlobWithOnlyOneKey)
{
    ArgMap map;
    // Only one key is present; every other member must take its default, with a null birth date
    // and default permissions.
    map.setBool(UserPropertyKey::IsUserForcedToChangeItsPassword, true);
    const UserProperties p = UserProperties::fromByteArray(map.toByteArray());
    UserProperties expected;
    expected.setIsUserForcedToChangeItsPassword(true);
    EXPECT_TRUE(p == expected);
    EXPECT_TRUE(p.dateOfBirth().isNull());
    EXPECT_EQ(p.personalGlobalPermissions(), GlobalPermissions());
}

TEST(UserProperties, WrongTypesAndUnknownKeysGiveDefaults)
{
    ArgMap map;
    // Each mistyped value is dropped: an Int32 title, a text date, a single string for the phone
    // numbers and an Int8 for a bool.
    map.setInt32(UserPropertyKey::Title, 5);
    map.setString(UserPropertyKey::DateOfBirth, QStringLiteral("2000-01-01"));
    map.setString(UserPropertyKey::PhoneNumbers, QStringLiteral("+1"));
    map.setInt8(UserPropertyKey::IsUserFromDirectoryServer, 1);
    // A string under UserAvatar and one under -4 leave the result unchanged.
    map.setString(UserPropertyKey::UserAvatar, QStringLiteral("ignored"));
    map.setString(-4, QStringLiteral("ignored"));
    map.setString(UserPropertyKey::LastName, QStringLiteral("Kept"));
    LogCapture log;
    UserProperties expected;
    expected.setLastName(QStringLiteral("Kept"));
    // Only the well-typed LastName survives, and none of the rejections is logged.
    EXPECT_TRUE(UserProperties::fromByteArray(map.toByteArray()) == expected);
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(UserProperties, UnreadableBlobs)
{
    LogCapture log;
    // A blob that is not an ArgMap at all gives defaults without a message.
    EXPECT_TRUE(UserProperties::fromByteArray(QByteArray("\x63\x00", 2)) == UserProperties());
    EXPECT_TRUE(log.messages().isEmpty());

    ArgMap map;
    // A permissions value that fails to parse is logged as critical, yet the other keys are still
    // read and the permissions take their default.
    map.setByteArray(UserPropertyKey::PersonalGlobalPermissions, QByteArray("\xff", 1));
    map.setString(UserPropertyKey::FirstName, QStringLiteral("Ada"));
    const UserProperties p = UserProperties::fromByteArray(map.toByteArray());
    EXPECT_EQ(p.firstName(), QStringLiteral("Ada"));
    EXPECT_EQ(p.personalGlobalPermissions(), GlobalPermissions());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("ArgMap::fromByteArray failed")));
}

TEST(UserProperties, EqualityLooksAtEveryMember)
{
    // Each change alters one member of the full profile, and a change that equality missed would
    // fail at its index. Changing only the case of the nickname, swapping the phone order,
    // clearing the date or replacing the two e-mail addresses with the first of them all count.
    const std::function<void(UserProperties &)> changes[] = {
        [](UserProperties &p) { p.setTitle(QStringLiteral("x")); },
        [](UserProperties &p) { p.setFirstName(QStringLiteral("x")); },
        [](UserProperties &p) { p.setMiddleName(QStringLiteral("x")); },
        [](UserProperties &p) { p.setLastName(QStringLiteral("x")); },
        [](UserProperties &p) { p.setNickname(QStringLiteral("ADA")); },
        [](UserProperties &p) { p.setDateOfBirth(QDate(1995, 5, 21)); },
        [](UserProperties &p) { p.setDateOfBirth(QDate()); },
        [](UserProperties &p) { p.setJobTitle(QStringLiteral("x")); },
        [](UserProperties &p) { p.setJobDepartment(QStringLiteral("x")); },
        [](UserProperties &p) { p.setJobDescription(QStringLiteral("x")); },
        [](UserProperties &p) { p.setPhoneNumbers({QStringLiteral("+44 20"), QStringLiteral("+1 555")}); },
        [](UserProperties &p) { p.setEmailAddress(QStringLiteral("ada@example.org")); },
        [](UserProperties &p) { p.setSocialProfileUrls({}); },
        [](UserProperties &p) { p.setPostalAddresses({QStringLiteral("1 Main St")}); },
        [](UserProperties &p) { p.setPersonalGlobalPermissions(GlobalPermissions()); },
        [](UserProperties &p) { p.setIsUserForcedToChangeItsPassword(false); },
        [](UserProperties &p) { p.setIsUserFromDirectoryServer(false); },
    };
    const UserProperties base = fullProfile();
    int index = 0;
    for (const auto &change : changes) {
        UserProperties changed = base;
        change(changed);
        EXPECT_FALSE(changed == base) << index;
        ++index;
    }
    // A second fullProfile equals the first, so the inequalities above come from the changes
    // alone.
    EXPECT_TRUE(fullProfile() == base);
}

TEST(UserProperties, EmailHelpers)
{
    UserProperties p;
    // No addresses gives an empty string.
    EXPECT_EQ(p.firstEmailAddress(), QString());
    p.setEmailAddresses({QStringLiteral("a@x"), QStringLiteral("b@x")});
    EXPECT_EQ(p.firstEmailAddress(), QStringLiteral("a@x"));
    // setEmailAddress replaces the whole list with one entry.
    p.setEmailAddress(QStringLiteral("c@x"));
    EXPECT_EQ(p.emailAddresses(), QStringList{QStringLiteral("c@x")});
    p.setEmailAddress(QString());
    // Setting an empty address keeps a one-element list holding an empty string rather than
    // emptying the list.
    EXPECT_EQ(p.emailAddresses(), QStringList{QString()});
}

TEST(UserProperties, ToString)
{
    UserProperties p;
    p.setFirstName(QStringLiteral("Ada"));
    p.setDateOfBirth(QDate(1995, 5, 20));
    p.setPhoneNumbers({QStringLiteral("1"), QStringLiteral("2")});
    p.setIsUserFromDirectoryServer(true);
    // The date prints in its long text form, lists print in braces joined by comma and space, and
    // the permissions print through their own toString.
    EXPECT_EQ(p.toString(),
              QStringLiteral("UserProperties[m_title=, m_firstName=Ada, m_middleName=, m_lastName=, m_nickname=, "
                             "m_dateOfBirth=Sat May 20 1995, m_jobTitle=, m_jobDepartment=, m_jobDescription=, "
                             "m_phoneNumbers={1, 2}, m_emailAddresses={}, m_socialProfileUrls={}, "
                             "m_postalAddresses={}, m_personalGlobalPermissions=")
                  + GlobalPermissions().toString()
                  + QStringLiteral(", m_isUserForcedToChangeItsPassword=false, m_isUserFromDirectoryServer=true]"));
    // A null date prints as nothing.
    EXPECT_TRUE(UserProperties().toString().contains(QStringLiteral("m_dateOfBirth=, ")));
}

} // namespace
