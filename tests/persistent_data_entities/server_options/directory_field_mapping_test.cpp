/*
 * Checks DirectoryFieldMapping, which maps a UserPropertyKey to a directory attribute name. It
 * covers the constructor's fourteen empty entries, the filled default mapping, and the blob form:
 * an ArgList of alternating Int16 key and String name, written in ascending key order. The reader
 * keeps every key it finds, even unmappable or unknown ones, and lets the later of two pairs for
 * the same key win. When the list is malformed, it falls back to the constructor's mapping and
 * logs one critical line.
 */
#include "persistent_data_entities/server_options/directory_field_mapping.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include "log_capture.h"

#include <gtest/gtest.h>

namespace {

// Builds a blob by hand so tests can feed duplicate, unknown or unmappable keys in any order.
QByteArray mappingBlob(const QList<QPair<qint16, QString>> &pairs)
{
    ArgList args;
    for (const auto &pair : pairs) {
        args.appendInt16(pair.first);
        args.appendString(pair.second);
    }
    return args.toByteArray();
}

} // namespace

TEST(DirectoryFieldMapping, ConstructorMapsTheFourteenMappableKeysToEmptyNames)
{
    const DirectoryFieldMapping mapping;
    // mappableKeys holds fourteen keys, from FirstName to PostalAddresses.
    EXPECT_EQ(DirectoryFieldMapping::mappableKeys().size(), 14);
    EXPECT_EQ(DirectoryFieldMapping::mappableKeys().first(), UserPropertyKey::FirstName);
    EXPECT_EQ(DirectoryFieldMapping::mappableKeys().last(), UserPropertyKey::PostalAddresses);
    EXPECT_EQ(mapping.map().size(), 14);
    for (const UserPropertyKey &key : DirectoryFieldMapping::mappableKeys()) {
        EXPECT_TRUE(mapping.map().contains(key));
        EXPECT_TRUE(mapping.attributeName(key).isEmpty());
    }
    // Keys outside mappableKeys get no entry at all, which is different from an entry with an
    // empty name.
    for (const UserPropertyKey key : {UserPropertyKey::Undefined, UserPropertyKey::PersonalGlobalPermissions,
                                      UserPropertyKey::IsUserForcedToChangeItsPassword,
                                      UserPropertyKey::IsUserFromDirectoryServer}) {
        EXPECT_FALSE(mapping.map().contains(key)) << key.name().toStdString();
    }
}

TEST(DirectoryFieldMapping, DefaultMappingTextAndLookups)
{
    const DirectoryFieldMapping mapping = DirectoryFieldMapping::defaultMapping();
    // Keys with no default attribute, such as Title, DateOfBirth or JobDescription, print with an
    // empty name.
    EXPECT_EQ(mapping.toString(),
              QStringLiteral("DirectoryFieldMapping[Title=, FirstName=givenName, MiddleName=initials, LastName=sn, "
                             "Nickname=displayName, DateOfBirth=, JobTitle=title, JobDepartment=department, "
                             "JobDescription=, PhoneNumbers=telephoneNumber, EmailAddresses=mail, "
                             "SocialProfileUrls=, PostalAddresses=streetAddress, UserAvatar=thumbnailPhoto]"));
    EXPECT_EQ(mapping.attributeName(UserPropertyKey::UserAvatar), QStringLiteral("thumbnailPhoto"));
    // A key missing from the map gives an empty name.
    EXPECT_TRUE(mapping.attributeName(UserPropertyKey::Undefined).isEmpty());
}

TEST(DirectoryFieldMapping, BlobWritesEveryEntryAscendingAndReadsBack)
{
    ArgList args;
    ASSERT_TRUE(ArgList::fromByteArray(DirectoryFieldMapping::defaultMapping().toByteArray(), &args));
    // Fourteen entries written as key-name pairs give 28 elements.
    ASSERT_EQ(args.count(), 28);
    QList<qint16> keys;
    for (qsizetype i = 0; i < args.count(); i += 2) {
        qint16 key = 0;
        ASSERT_TRUE(args.getInt16(i, &key));
        keys.append(key);
    }
    // The keys ascend, and the last one is 17, so the mappable keys are not numbered
    // consecutively.
    EXPECT_EQ(keys, (QList<qint16>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17}));

    LogCapture log;
    const DirectoryFieldMapping back =
        DirectoryFieldMapping::fromByteArray(DirectoryFieldMapping::defaultMapping().toByteArray());
    EXPECT_EQ(back.toString(), DirectoryFieldMapping::defaultMapping().toString());
    // An empty blob reads back as the constructor's mapping, not the default one, and logs
    // nothing.
    EXPECT_TRUE(DirectoryFieldMapping::fromByteArray(QByteArray()).toString() == DirectoryFieldMapping().toString());
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(DirectoryFieldMapping, ReaderKeepsUnmappableAndUnknownKeysAndTheLaterOfTwoPairs)
{
    LogCapture log;
    // Key 14 is not mappable, 99 is unknown, and key 2 appears twice.
    const DirectoryFieldMapping mapping = DirectoryFieldMapping::fromByteArray(
        mappingBlob({{14, QStringLiteral("perm")},
                     {99, QStringLiteral("odd")},
                     {2, QStringLiteral("first")},
                     {2, QStringLiteral("second")}}));
    EXPECT_EQ(mapping.attributeName(UserPropertyKey::PersonalGlobalPermissions), QStringLiteral("perm"));
    // The unknown key 99 is logged once and turned into Undefined, yet its name is still stored
    // under Undefined.
    EXPECT_EQ(mapping.attributeName(UserPropertyKey::Undefined), QStringLiteral("odd"));
    EXPECT_EQ(mapping.attributeName(UserPropertyKey::FirstName), QStringLiteral("second"));
    EXPECT_EQ(log.count(QStringLiteral("Unexpected intValue:")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("99")));

    // Written back with key 0 first and key 14 among the others.
    ArgList args;
    ASSERT_TRUE(ArgList::fromByteArray(mapping.toByteArray(), &args));
    qint16 firstKey = -1;
    ASSERT_TRUE(args.getInt16(0, &firstKey));
    EXPECT_EQ(firstKey, 0);
    // The fourteen mappable entries plus the PersonalGlobalPermissions and Undefined entries give
    // sixteen pairs.
    EXPECT_EQ(args.count(), 2 * 16);
    EXPECT_EQ(DirectoryFieldMapping::fromByteArray(mapping.toByteArray()).toString(), mapping.toString());
}

TEST(DirectoryFieldMapping, BrokenBlobGivesTheConstructorMappingNotTheDefault)
{
    ArgList oddCount;
    oddCount.appendInt16(2);
    oddCount.appendString(QStringLiteral("givenName"));
    oddCount.appendInt16(4);
    ArgList wrongType;
    wrongType.appendInt16(2);
    wrongType.appendInt8(1);
    // A key left without a name, a name element that is not a String, and bytes that do not parse
    // as a list each make the reader give up on the whole blob.
    for (const QByteArray &bytes : {oddCount.toByteArray(), wrongType.toByteArray(), QByteArray("\x00", 1)}) {
        LogCapture log;
        const DirectoryFieldMapping mapping = DirectoryFieldMapping::fromByteArray(bytes);
        // The result equals DirectoryFieldMapping() rather than defaultMapping(), so a broken
        // stored mapping leaves every attribute name empty.
        EXPECT_EQ(mapping.toString(), DirectoryFieldMapping().toString());
        EXPECT_EQ(log.entries().size(), 1);
        EXPECT_EQ(log.entries().first().type, QtCriticalMsg);
    }
}
