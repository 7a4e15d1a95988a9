#include "engine_fixture.h"

#include "engine/user_picture_engine.h"
#include "persistent_data_entities/user/user_picture.h"
#include "persistent_data_entities/user/user_picture_properties.h"

#include "forwarding_storage.h"
#include "log_capture.h"
#include "thumbnail_test_images.h"

#include <QtCore/QDateTime>

#include <functional>

namespace engine_test {
namespace {

class UserPictureEngineTest : public EngineFixture
{
protected:
    // The user lookups are counted between the engine and its storage.
    Storage *decorateStorage(Storage *storage) override
    {
        m_counting = new CountingStorage(storage);
        return m_counting;
    }

    UserPictureEngine *pictures() { return m_engine->userPictureEngine(); }
    int userLookups() { return m_counting->log().count(QStringLiteral("findUserByUserId")); }

    CountingStorage *m_counting = nullptr;
};

TEST_F(UserPictureEngineTest, WidePictureGivesAStretched64By64JpegThumbnail)
{
    addUser(1);
    pictures()->setUserPicture(1, encodeImage(stripes(128, 64), "PNG"), UserPictureProperties());
    expectStretchedStripesThumbnail(pictures()->userThumbnail(1));
}

TEST_F(UserPictureEngineTest, ThumbnailIsMadeOnceUntilThePictureChanges)
{
    addUser(1);
    pictures()->setUserPicture(1, encodeImage(stripes(32, 32), "PNG"), UserPictureProperties());
    const QByteArray first = pictures()->userThumbnail(1);
    ASSERT_FALSE(first.isEmpty());
    const int lookups = userLookups();

    EXPECT_EQ(pictures()->userThumbnail(1), first);
    EXPECT_EQ(userLookups(), lookups) << "a repeated request must come from memory";

    QImage plain(16, 16, QImage::Format_RGB32);
    plain.fill(Qt::white);
    pictures()->setUserPicture(1, encodeImage(plain, "PNG"), UserPictureProperties());
    const QByteArray second = pictures()->userThumbnail(1);
    EXPECT_GT(userLookups(), lookups);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(second, "JPEG"));
    EXPECT_TRUE(isNearColor(decoded.pixel(32, 32), Qt::white));
}

TEST_F(UserPictureEngineTest, UnreadablePictureGivesARememberedEmptyThumbnailUntilReplaced)
{
    addUser(1);
    pictures()->setUserPicture(1, QByteArray("\x89PNG but not really"), UserPictureProperties());

    EXPECT_TRUE(pictures()->userThumbnail(1).isEmpty());
    const int lookups = userLookups();
    EXPECT_TRUE(pictures()->userThumbnail(1).isEmpty());
    EXPECT_EQ(userLookups(), lookups);

    pictures()->setUserPicture(1, encodeImage(stripes(10, 10), "PNG"), UserPictureProperties());
    EXPECT_TRUE(pictures()->userThumbnail(1).startsWith("\xff\xd8\xff"));
}

TEST_F(UserPictureEngineTest, UserWithoutPictureGivesARememberedEmptyThumbnail)
{
    addUser(1);
    EXPECT_TRUE(pictures()->userThumbnail(1).isEmpty());
    const int lookups = userLookups();
    EXPECT_TRUE(pictures()->userThumbnail(1).isEmpty());
    EXPECT_EQ(userLookups(), lookups);
}

TEST_F(UserPictureEngineTest, UnknownUserGivesAnEmptyThumbnailThatIsNotRemembered)
{
    EXPECT_TRUE(pictures()->userThumbnail(42).isEmpty());
    const int lookups = userLookups();
    EXPECT_TRUE(pictures()->userThumbnail(42).isEmpty());
    EXPECT_EQ(userLookups(), lookups + 1) << "ids without a user always reach the storage";

    // A user created later gets a thumbnail at once.
    addUser(42);
    pictures()->insertOrReplaceUserPicture(
        UserPicture(42, encodeImage(stripes(8, 8), "PNG"), UserPictureProperties(), 1, 1));
    EXPECT_FALSE(pictures()->userThumbnail(42).isEmpty());
}

TEST_F(UserPictureEngineTest, SetTwiceKeepsTheCreationTimeAndMovesTheModificationTime)
{
    addUser(1);
    EngineEventRecorder recorder(m_engine.get());
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    pictures()->setUserPicture(1, QByteArray("one"), UserPictureProperties());
    const UserPicture first = pictures()->findUserPictureByUserId(1);
    ASSERT_FALSE(first.isNull());
    EXPECT_GE(first.createdUtcMillis(), before);
    EXPECT_EQ(first.lastModifiedUtcMillis(), first.createdUtcMillis());

    // Let the clock move on by at least a millisecond.
    while (QDateTime::currentMSecsSinceEpoch() <= first.lastModifiedUtcMillis()) {
    }
    pictures()->setUserPicture(1, QByteArray("two"), UserPictureProperties());
    const UserPicture second = pictures()->findUserPictureByUserId(1);

    EXPECT_EQ(second.imageData(), QByteArray("two"));
    EXPECT_EQ(second.createdUtcMillis(), first.createdUtcMillis());
    EXPECT_GT(second.lastModifiedUtcMillis(), first.lastModifiedUtcMillis());
    EXPECT_EQ(pictures()->userPictureLastModifiedUtcMillisByUserId(1), second.lastModifiedUtcMillis());
    EXPECT_EQ(pictures()->userPictureCount(), 1);
    // The first picture of a user is announced as a change too; there is no
    // creation event.
    EXPECT_EQ(recorder.texts(), (QStringList{QStringLiteral("UserPictureChangedEngineEvent[m_userId=1]"),
                                             QStringLiteral("UserPictureChangedEngineEvent[m_userId=1]")}));
}

TEST_F(UserPictureEngineTest, InsertOrReplaceStoresThePictureAsPassed)
{
    addUser(3);
    EngineEventRecorder recorder(m_engine.get());
    pictures()->insertOrReplaceUserPicture(UserPicture(3, QByteArray("img"), UserPictureProperties(), 11, 22));

    const UserPicture stored = pictures()->findUserPictureByUserId(3);
    EXPECT_EQ(stored.imageData(), QByteArray("img"));
    EXPECT_EQ(stored.createdUtcMillis(), 11);
    EXPECT_EQ(stored.lastModifiedUtcMillis(), 22);
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("UserPictureChangedEngineEvent[m_userId=3]")});
}

TEST_F(UserPictureEngineTest, DeleteAnnouncesAlsoWhenThereWasNoPicture)
{
    addUser(1);
    pictures()->setUserPicture(1, encodeImage(stripes(8, 8), "PNG"), UserPictureProperties());
    ASSERT_FALSE(pictures()->userThumbnail(1).isEmpty());
    EngineEventRecorder recorder(m_engine.get());

    pictures()->deleteUserPicture(1);
    EXPECT_TRUE(pictures()->findUserPictureByUserId(1).isNull());
    EXPECT_TRUE(pictures()->userThumbnail(1).isEmpty());
    EXPECT_EQ(pictures()->userPictureLastModifiedUtcMillisByUserId(1), -1);
    EXPECT_EQ(pictures()->userPictureCount(), 0);

    pictures()->deleteUserPicture(1);
    pictures()->deleteUserPicture(77);
    EXPECT_EQ(recorder.texts(), (QStringList{QStringLiteral("UserPictureDeletedEngineEvent[m_userId=1]"),
                                             QStringLiteral("UserPictureDeletedEngineEvent[m_userId=1]"),
                                             QStringLiteral("UserPictureDeletedEngineEvent[m_userId=77]")}));
}

TEST_F(UserPictureEngineTest, MissingUserIsRefusedWithALogLineAndDropsTheRememberedThumbnail)
{
    addUser(1);
    EXPECT_TRUE(pictures()->userThumbnail(1).isEmpty()); // remembered: no picture
    m_storage->userDao()->deleteUserByUserId(1);
    EngineEventRecorder recorder(m_engine.get());

    struct Case
    {
        const char *name;
        std::function<void()> call;
    };
    const QList<Case> cases{
        {"insertOrReplaceUserPicture",
         [this] {
             pictures()->insertOrReplaceUserPicture(UserPicture(1, QByteArray("x"), UserPictureProperties(), 1, 1));
         }},
        {"setUserPicture", [this] { pictures()->setUserPicture(1, QByteArray("x"), UserPictureProperties()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        c.call();
        ASSERT_EQ(log.entries().size(), 1);
        EXPECT_EQ(log.entries().at(0).type, QtCriticalMsg);
        EXPECT_EQ(log.entries().at(0).category, QStringLiteral("default"));
        EXPECT_EQ(log.entries().at(0).message, QStringLiteral("\"User not found by userId=1.\""));
    }

    EXPECT_TRUE(recorder.events().isEmpty());
    EXPECT_TRUE(pictures()->findUserPictureByUserId(1).isNull());
    // The remembered empty thumbnail is gone: the next request asks again.
    const int lookups = userLookups();
    EXPECT_TRUE(pictures()->userThumbnail(1).isEmpty());
    EXPECT_EQ(userLookups(), lookups + 1);
}

TEST_F(UserPictureEngineTest, RefusalLogLineCarriesNoSourcePosition)
{
    static QString file;
    static QString function;
    static int line = -1;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &) {
            file = QString::fromUtf8(context.file);
            function = QString::fromUtf8(context.function);
            line = context.line;
        });
    pictures()->setUserPicture(5, QByteArray("x"), UserPictureProperties());
    qInstallMessageHandler(previous);

    EXPECT_TRUE(file.isEmpty());
    EXPECT_TRUE(function.isEmpty());
    EXPECT_EQ(line, 0);
}

TEST_F(UserPictureEngineTest, ChecksumFollowsThePictures)
{
    addUser(1);
    addUser(2);
    const QByteArray none = pictures()->usersPicturesChecksumByUsersIds(FlatSet<qint64>{1, 2});
    pictures()->insertOrReplaceUserPicture(UserPicture(2, QByteArray("a"), UserPictureProperties(), 5, 6));
    const QByteArray one = pictures()->usersPicturesChecksumByUsersIds(FlatSet<qint64>{1, 2});
    EXPECT_NE(none, one);
    EXPECT_EQ(pictures()->usersPicturesChecksumByUsersIds(FlatSet<qint64>{1, 2}), one);
}

} // namespace
} // namespace engine_test
