/*
 * Drives the user picture handlers: storing and deleting a picture, fetching it against the
 * client's last-modified time, 64 by 64 JPEG thumbnails, refusing images by pixel count, decode
 * size or format, and checksums over users' pictures. Free helpers build image bytes in memory
 * with Qt's writers: small solid PNGs, a large all-zero PNG, an ICO wrapper and a large noisy JPEG
 * photo. SetUp creates users 1, 2, 3 and 7. setPicture sends each request as user 1 and returns
 * the error text, or "no response" when none came, so an empty string means the picture was
 * accepted.
 */
#include "handler_test_support.h"

#include "client_server_protocol/user/set_user_picture_request.h"
#include "client_server_protocol/user/user_picture_request.h"
#include "client_server_protocol/user/user_picture_response.h"
#include "client_server_protocol/user/user_pictures_checksum_request.h"
#include "client_server_protocol/user/user_pictures_checksum_response.h"
#include "client_server_protocol/user/user_thumbnails_request.h"
#include "client_server_protocol/user/user_thumbnails_response.h"
#include "engine/engine_error.h"
#include "engine/room_engine.h"
#include "engine/user_picture_engine.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/user/user_picture.h"
#include "persistent_data_entities/user/user_picture_properties.h"
#include "storage/storage_interface/dao/user_picture_dao.h"
#include "storage/storage_interface/storage.h"

#include <QtCore/QBuffer>
#include <QtCore/QRandomGenerator>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>

namespace user_picture_handlers_test {

using namespace client_server_protocol;

// A 32 by 32 PNG of one colour; different colours give different bytes, which the thumbnail test
// relies on.
QByteArray userPictureHandlersTestPng(Qt::GlobalColor color)
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Uses QImageWriter rather than QImage::save so progressive scan can be requested; the EXPECT
// fails the test if the format cannot be written.
QByteArray userPictureHandlersTestEncode(const QImage &image, const char *format, bool isProgressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(isProgressive);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// 117 KB that decode to 121 MB.
QByteArray userPictureHandlersTestPngBomb()
{
    // 5500 by 5500 is 30,250,000 pixels, past the 24,000,000-pixel bound in the expected refusal.
    QImage image(5500, 5500, QImage::Format_ARGB32);
    image.fill(0);
    return userPictureHandlersTestEncode(image, "PNG");
}

// An ICO whose one entry announces 256 by 256 and holds png.
QByteArray userPictureHandlersTestIco(const QByteArray &png)
{
    QByteArray ico("\0\0\1\0\1\0\0\0\0\0\1\0\x20\0", 14);
    // Appends the PNG's size and then 22, each as four bytes, least significant byte first; the
    // result is the 14-byte prefix, these 8 bytes and the PNG.
    for (const quint32 value : {quint32(png.size()), quint32(22)}) {
        for (int shift = 0; shift < 32; shift += 8) {
            ico += char(value >> shift);
        }
    }
    return ico + png;
}

// A 4000 by 3000 camera photo: gradients under noise, a few MB as JPEG.
QByteArray userPictureHandlersTestPhoto()
{
    // 12,000,000 pixels, under the pixel bound; the fixed seed 91 gives the same bytes on every
    // run.
    QImage image(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random(91);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const quint32 noise = random.generate();
            // Five bits of noise in red and green and six in blue keep the JPEG large, which the
            // size assertions in the photo test check.
            line[x] = qRgb((x / 16 + int(noise & 31)) & 255, (y / 12 + int((noise >> 8) & 31)) & 255,
                           100 + int((noise >> 16) & 63));
        }
    }
    return userPictureHandlersTestEncode(image, "JPEG");
}

class UserPictureHandlersTest : public handler_test::HandlerFixture
{
protected:
    void SetUp() override
    {
        HandlerFixture::SetUp();
        createUser(1, QStringLiteral("alice"), QStringLiteral("pw"));
        createUser(2, QStringLiteral("bob"), QStringLiteral("pw"));
        createUser(3, QStringLiteral("carol"), QStringLiteral("pw"));
        createUser(7, QStringLiteral("gina"), QStringLiteral("pw"));
    }

    QString setPicture(qint64 userId, const QByteArray &data)
    {
        const auto response =
            ask<SetUserPictureResponse>(SetUserPictureRequest(1, userId, data, UserPictureProperties()), 1);
        return response ? response->error().errorText() : QStringLiteral("no response");
    }

    UserPictureEngine *pictures() { return m_engine->userPictureEngine(); }
};

TEST_F(UserPictureHandlersTest, SettingStoresTheBytesAndEmptyDataDeletes)
{
    const QByteArray red = userPictureHandlersTestPng(Qt::red);
    EXPECT_TRUE(setPicture(2, red).isEmpty());
    EXPECT_EQ(pictures()->findUserPictureByUserId(2).imageData(), red);
    // Empty data deletes the stored picture and still answers with no error.
    EXPECT_TRUE(setPicture(2, QByteArray()).isEmpty());
    EXPECT_TRUE(pictures()->findUserPictureByUserId(2).isNull());
    // Also without a picture to delete.
    EXPECT_TRUE(setPicture(2, QByteArray()).isEmpty());
    // An unknown user is refused and nothing is stored for it.
    EXPECT_EQ(setPicture(99, red), EngineError::userNotFound(99));
    EXPECT_TRUE(pictures()->findUserPictureByUserId(99).isNull());
}

TEST_F(UserPictureHandlersTest, PictureStatusFollowsTheClientsLastModifiedTime)
{
    const QByteArray red = userPictureHandlersTestPng(Qt::red);
    ASSERT_TRUE(setPicture(2, red).isEmpty());
    // The server's last-modified time, in UTC milliseconds, that the cases compare the client's
    // time against.
    const qint64 stored = pictures()->userPictureLastModifiedUtcMillisByUserId(2);
    struct Case
    {
        const char *label;
        qint64 userId;
        qint64 clientLastModified;
        UserPictureResponse::Status status;
    };
    // Equal times answer NotModified, an older time or -1 gets the full picture, and a user
    // without a picture or an unknown user answers NotFound.
    const QList<Case> cases = {
        {"no picture", 3, 0, UserPictureResponse::StatusNotFound},
        {"unknown user", 99, -1, UserPictureResponse::StatusNotFound},
        {"client is current", 2, stored, UserPictureResponse::StatusNotModified},
        {"client is older", 2, stored - 1, UserPictureResponse::CreatedOrUpdated},
        {"client has none", 2, -1, UserPictureResponse::CreatedOrUpdated},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const auto response = ask<UserPictureResponse>(UserPictureRequest(2, c.userId, c.clientLastModified), 1);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status(), c.status);
        // The requested id is echoed even for an unknown user.
        EXPECT_EQ(response->userId(), c.userId);
        if (c.status == UserPictureResponse::CreatedOrUpdated) {
            EXPECT_EQ(response->userPicture().imageData(), red);
        } else {
            EXPECT_TRUE(response->userPicture().isNull());
        }
    }
}

TEST_F(UserPictureHandlersTest, ThumbnailsHaveOneEntryPerUserAndFollowANewPicture)
{
    ASSERT_TRUE(setPicture(7, userPictureHandlersTestPng(Qt::red)).isEmpty());
    // The set drops the duplicate 7; a user with no picture still gets a key, mapped to empty
    // bytes.
    const auto first = ask<UserThumbnailsResponse>(UserThumbnailsRequest(3, FlatSet<qint64>({7, 3, 7})), 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->userThumbnails().keys(), (QList<qint64>{3, 7}));
    EXPECT_TRUE(first->userThumbnails().value(3).isEmpty());
    const QByteArray redThumbnail = first->userThumbnails().value(7);
    const QImage decoded = QImage::fromData(redThumbnail, "JPEG");
    // A 32 by 32 source still yields a 64 by 64 thumbnail.
    EXPECT_EQ(decoded.size(), QSize(64, 64));

    ASSERT_TRUE(setPicture(7, userPictureHandlersTestPng(Qt::blue)).isEmpty());
    const auto second = ask<UserThumbnailsResponse>(UserThumbnailsRequest(4, FlatSet<qint64>({7})), 1);
    ASSERT_TRUE(second);
    // The thumbnail follows the newly stored picture rather than the earlier one.
    EXPECT_NE(second->userThumbnails().value(7), redThumbnail);
    EXPECT_FALSE(second->userThumbnails().value(7).isEmpty());
}

TEST_F(UserPictureHandlersTest, PictureOverABoundOrOfAnotherFormatIsRefusedAndTheStoredOneKept)
{
    const QByteArray red = userPictureHandlersTestPng(Qt::red);
    ASSERT_TRUE(setPicture(2, red).isEmpty());
    // 4,200,000 pixels, under the pixel bound, so this image's refusal comes from the decode-size
    // check.
    QImage wide(2100, 2000, QImage::Format_RGB32);
    wide.fill(Qt::gray);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString error;
    };
    const QList<Case> cases{
        {"zero RGBA PNG of 5500 by 5500", userPictureHandlersTestPngBomb(),
         QStringLiteral("The user picture is larger than 24000000 pixels.")},
        {"progressive JPEG of 2100 by 2000", userPictureHandlersTestEncode(wide, "JPEG", true),
         QStringLiteral("The user picture needs more than 10485760 bytes to decode.")},
        {"ICO holding the PNG bomb", userPictureHandlersTestIco(userPictureHandlersTestPngBomb()),
         QStringLiteral("The user picture is an ICO image; a user picture is a PNG, JPEG, GIF or BMP image.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(setPicture(2, c.bytes), c.error);
        // Each refusal keeps the previously stored picture.
        EXPECT_EQ(pictures()->findUserPictureByUserId(2).imageData(), red);
    }
}

TEST_F(UserPictureHandlersTest, CameraPhotoIsStoredAndGetsAThumbnail)
{
    const QByteArray photo = userPictureHandlersTestPhoto();
    ASSERT_GT(photo.size(), 1024 * 1024) << "not photo-like";
    ASSERT_LE(photo.size(), 4 * 1024 * 1024) << "over the picture's byte limit";
    ASSERT_TRUE(setPicture(7, photo).isEmpty());
    const auto response = ask<UserThumbnailsResponse>(UserThumbnailsRequest(3, FlatSet<qint64>({7})), 1);
    ASSERT_TRUE(response);
    EXPECT_EQ(QImage::fromData(response->userThumbnails().value(7), "JPEG").size(), QSize(64, 64));
}

// A picture an older server stored past the bound is never decoded whole:
// it gives an empty thumbnail, and the others in the same answer are made.
TEST_F(UserPictureHandlersTest, PictureStoredPastTheBoundGivesAnEmptyThumbnailBesideTheOthers)
{
    // Written through the DAO, bypassing the handler's checks, so a picture past the bound sits in
    // storage.
    m_storage->userPictureDao()->insertOrReplaceUserPicture(
        UserPicture(2, userPictureHandlersTestPngBomb(), UserPictureProperties(), 1, 1));
    ASSERT_TRUE(setPicture(7, userPictureHandlersTestPng(Qt::red)).isEmpty());
    for (const qint32 requestId : {5, 6}) { // made, then from memory
        // Asked by user 3; both rounds must give the same keys and results.
        const auto response = ask<UserThumbnailsResponse>(UserThumbnailsRequest(requestId, FlatSet<qint64>({2, 7})), 3);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->userThumbnails().keys(), (QList<qint64>{2, 7}));
        EXPECT_TRUE(response->userThumbnails().value(2).isEmpty());
        EXPECT_EQ(QImage::fromData(response->userThumbnails().value(7), "JPEG").size(), QSize(64, 64));
    }
}

TEST_F(UserPictureHandlersTest, ChecksumsCoverAllUsersAndThoseSharingARoom)
{
    // Room 100 holds users 1 and 2, so user 2 shares a room with the requester and user 3 does
    // not.
    m_engine->roomEngine()->createRoom(Room(100, RoomType::Public, QStringLiteral("r"), RoomProperties(), 1, 1),
                                       {UserToRoomRelation(1, 100, {}), UserToRoomRelation(2, 100, {})});
    const auto ask1 = [this] { return ask<UserPicturesChecksumResponse>(UserPicturesChecksumRequest(5), 1); };
    const auto before = ask1();
    ASSERT_TRUE(before);

    // A picture of someone outside the requester's rooms changes only the all-users checksum.
    ASSERT_TRUE(setPicture(3, userPictureHandlersTestPng(Qt::green)).isEmpty());
    const auto outside = ask1();
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->byMutualRoomsUserPicturesChecksum(), before->byMutualRoomsUserPicturesChecksum());
    EXPECT_NE(outside->allUserPicturesChecksum(), before->allUserPicturesChecksum());

    // User 2 shares the room, so both checksums change.
    ASSERT_TRUE(setPicture(2, userPictureHandlersTestPng(Qt::green)).isEmpty());
    const auto mutual = ask1();
    ASSERT_TRUE(mutual);
    EXPECT_NE(mutual->byMutualRoomsUserPicturesChecksum(), outside->byMutualRoomsUserPicturesChecksum());
    EXPECT_NE(mutual->allUserPicturesChecksum(), outside->allUserPicturesChecksum());
    // The all-users checksum equals the engine's checksum over the four users created in SetUp.
    EXPECT_EQ(mutual->allUserPicturesChecksum(),
              pictures()->usersPicturesChecksumByUsersIds(FlatSet<qint64>({1, 2, 3, 7})));
}

} // namespace user_picture_handlers_test
