/*
 * Tests the user picture DAO against the database DaoTest prepares. It covers storing, replacing,
 * finding, counting and deleting pictures, the blob form of empty data, the rejection of pictures
 * for unknown users, and the checksum over a list of users. The fixture creates users 1 to 5 first
 * because a picture row for any other id is refused. storePicture fixes the creation time at 100
 * and uses default properties, so tests vary only the id, the time and the bytes. sha1OfInt64s
 * rebuilds each expected checksum on its own from plain integers, so the DAO's hash is checked
 * against a second computation.
 */
#include "dao_test_fixture.h"
#include "storage_exception_check.h"

#include "persistent_data_entities/user/user_picture.h"
#include "qtaux/qtaux_core/serialization/byte_array_util.h"

#include <QtCore/QCryptographicHash>

using namespace dao_test;

namespace {

class UserPictureDaoImplTest : public DaoTest
{
protected:
    // Users must exist before their pictures are stored, and ids 1 to 5 cover every picture in
    // these tests except the deliberate 99.
    void SetUp() override
    {
        DaoTest::SetUp();
        for (qint64 userId = 1; userId <= 5; ++userId)
            addUser(userId);
    }

    void storePicture(qint64 userId, qint64 lastModifiedUtcMillis, const QByteArray &imageData = "image")
    {
        m_userPictureDao->insertOrReplaceUserPicture(
            UserPicture(userId, imageData, UserPictureProperties(), 100, lastModifiedUtcMillis));
    }

    QByteArray checksum(const FlatSet<qint64> &userIds)
    {
        return m_userPictureDao->usersPicturesChecksumByUsersIds(userIds);
    }
};

// SHA-1 over the values, each as 8 bytes little-endian.
QByteArray sha1OfInt64s(const QList<qint64> &values)
{
    QByteArray bytes;
    for (qint64 value : values)
        ByteArrayUtil::appendInt64(&bytes, value);
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

TEST_F(UserPictureDaoImplTest, StoredPictureIsFoundAndReplacedAsAWhole)
{
    // The length is passed explicitly so the embedded zero byte and the bytes after it stay in the
    // image, showing that the blob round-trips binary data unchanged.
    const QByteArray image("\x89PNG\r\n\x1a\n\0\xff", 10);
    storePicture(2, 555, image);
    UserPicture found = m_userPictureDao->findUserPictureByUserId(2);
    EXPECT_FALSE(found.isNull());
    EXPECT_EQ(found.userId(), 2);
    EXPECT_EQ(found.imageData(), image);
    EXPECT_EQ(found.createdUtcMillis(), 100);
    EXPECT_EQ(found.lastModifiedUtcMillis(), 555);

    // A second insert for the same user replaces every column, including the creation time, and
    // does not merge with the old row; the count stays at one.
    m_userPictureDao->insertOrReplaceUserPicture(UserPicture(2, "other", UserPictureProperties(), 200, 777));
    found = m_userPictureDao->findUserPictureByUserId(2);
    EXPECT_EQ(found.imageData(), QByteArray("other"));
    EXPECT_EQ(found.createdUtcMillis(), 200);
    EXPECT_EQ(found.lastModifiedUtcMillis(), 777);
    EXPECT_EQ(m_userPictureDao->userPictureCount(), 1);
}

TEST_F(UserPictureDaoImplTest, MissingPictureIsNullWithTimeMinusOneAndEmptyTableCountsZero)
{
    EXPECT_TRUE(m_userPictureDao->findUserPictureByUserId(1).isNull());
    // A missing picture reports -1 as its time, which is why a stored 0 below must stay
    // distinguishable from it.
    EXPECT_EQ(m_userPictureDao->userPictureLastModifiedUtcMillisByUserId(1), -1);
    EXPECT_EQ(m_userPictureDao->userPictureCount(), 0);

    storePicture(1, 0); // a stored time of 0 is not taken for "none"
    storePicture(3, 42);
    EXPECT_EQ(m_userPictureDao->userPictureLastModifiedUtcMillisByUserId(1), 0);
    EXPECT_EQ(m_userPictureDao->userPictureLastModifiedUtcMillisByUserId(3), 42);
    EXPECT_EQ(m_userPictureDao->userPictureLastModifiedUtcMillisByUserId(2), -1);
    EXPECT_EQ(m_userPictureDao->userPictureCount(), 2);

    m_userPictureDao->deleteUserPictureByUserId(1);
    m_userPictureDao->deleteUserPictureByUserId(4); // none stored: no error
    EXPECT_EQ(m_userPictureDao->userPictureCount(), 1);
    EXPECT_TRUE(m_userPictureDao->findUserPictureByUserId(1).isNull());
}

TEST_F(UserPictureDaoImplTest, EmptyImageAndPropertiesAreZeroLengthBlobs)
{
    // Empty image data is stored; the checks below show both columns hold zero-length blobs rather
    // than NULL, and the read gives a non-null picture with empty bytes.
    storePicture(1, 5, QByteArray());
    EXPECT_EQ(queryTypeOf("IMAGE_DATA) FROM USER_PICTURE"), QStringLiteral("blob"));
    EXPECT_EQ(queryTypeOf("PROPERTIES) FROM USER_PICTURE"), QStringLiteral("blob"));
    EXPECT_EQ(queryInt("SELECT length(IMAGE_DATA) + length(PROPERTIES) FROM USER_PICTURE"), 0);
    const UserPicture found = m_userPictureDao->findUserPictureByUserId(1);
    EXPECT_FALSE(found.isNull());
    EXPECT_TRUE(found.imageData().isEmpty());
}

TEST_F(UserPictureDaoImplTest, PictureOfAnUnknownUserFails)
{
    // User 99 was never added, so the insert breaks the foreign key; the exception names the DAO
    // method and the SQLite message, and no row is left behind.
    expectStorageException([&] { storePicture(99, 1); },
                           QStringLiteral("storage_impl::UserPictureDaoImpl::insertOrReplaceUserPicture"),
                           QStringLiteral("constraint failed"));
    EXPECT_EQ(m_userPictureDao->userPictureCount(), 0);
}

TEST_F(UserPictureDaoImplTest, ChecksumCoversIdAndTimeOfListedUsersWithPictures)
{
    // With no matching picture the checksum is the SHA-1 of zero bytes, so an empty list and a
    // list of users without pictures give the same 20-byte value.
    const QByteArray ofNothing = QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha1);
    EXPECT_EQ(checksum({}), ofNothing);
    EXPECT_EQ(checksum({1, 2}), ofNothing);
    EXPECT_EQ(ofNothing.size(), 20);

    // The pictures are stored out of id order, yet the expected hash lists user 1 before user 3,
    // so pairs enter sorted by user id, each as id then last-modified time.
    storePicture(3, 3000);
    storePicture(1, 1000);
    storePicture(5, 5000);
    const QByteArray listed = checksum({1, 3});
    EXPECT_EQ(listed, sha1OfInt64s({1, 1000, 3, 3000}));
    EXPECT_EQ(checksum({1, 2, 3, 4}), listed) << "users without a picture add nothing";
    EXPECT_EQ(checksum({1, 3, 5}), sha1OfInt64s({1, 1000, 3, 3000, 5, 5000}));

    // Only the id and the time feed the hash, so new bytes with the same time leave it equal,
    // while changing 3000 to 3001 changes it.
    storePicture(3, 3000, "new image bytes");
    EXPECT_EQ(checksum({1, 3}), listed) << "image bytes do not enter";
    storePicture(3, 3001);
    EXPECT_NE(checksum({1, 3}), listed);
    // User 3's change lies outside the list {5}, so this hash still covers only 5 and 5000.
    EXPECT_EQ(checksum({5}), sha1OfInt64s({5, 5000})) << "unlisted changes do not matter";

    // Negative and large ids go into the list as plain decimals.
    EXPECT_EQ(checksum({-1, 1, Q_INT64_C(9223372036854775807)}), sha1OfInt64s({1, 1000}));
}

} // namespace
