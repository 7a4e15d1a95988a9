/*
 * Tests the user picture engine: storing pictures with their timestamps and events, refusing
 * pictures for missing users or past size and format bounds, and turning pictures into 64 by 64
 * JPEG thumbnails that are remembered until the picture changes. The fixture wraps the storage in
 * a CountingStorage so a test can count findUserByUserId calls and tell a remembered thumbnail
 * from one that went back to storage. askThumbnails records whether requestUserThumbnails answered
 * within the call, through its out map, or later, through its callback. waitForAnswer spins the
 * event loop until that later answer arrives.
 */
#include "engine_fixture.h"

#include "engine/user_picture_engine.h"
#include "persistent_data_entities/user/user_picture.h"
#include "persistent_data_entities/user/user_picture_properties.h"

#include "forwarding_storage.h"
#include "log_capture.h"
#include "thumbnail_test_images.h"

#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtTest/QTest>

#include <functional>
#include <memory>

namespace engine_test {
namespace {

class UserPictureEngineTest : public EngineFixture
{
protected:
    // The user lookups are counted between the engine and its storage.
    Storage *decorateStorage(Storage *storage) override
    {
        // A pointer to the wrapper is kept so that userLookups can read its call log; the engine
        // is given the wrapper in place of the storage.
        m_counting = new CountingStorage(storage);
        return m_counting;
    }

    UserPictureEngine *pictures() { return m_engine->userPictureEngine(); }

    // What requestUserThumbnails gives: at once, or later through its answer.
    struct Asked
    {
        // True when requestUserThumbnails returned true and filled the out map itself.
        bool isAnsweredAtOnce = false;
        QMap<qint64, QByteArray> thumbnails;
        // Becomes true either because the call answered at once or when the callback runs.
        bool isAnswered = false;
    };
    std::shared_ptr<Asked> askThumbnails(const FlatSet<qint64> &userIds, QObject *receiver)
    {
        // Shared ownership lets the callback keep the record alive even if it runs after the test
        // has dropped its copy.
        auto asked = std::make_shared<Asked>();
        asked->isAnsweredAtOnce =
            pictures()->requestUserThumbnails(userIds, receiver, &asked->thumbnails, [asked](const auto &thumbnails) {
                // A request must be answered only once, so the callback must not also fire for a
                // request answered at once.
                EXPECT_FALSE(asked->isAnswered) << "answered twice";
                asked->thumbnails = thumbnails;
                asked->isAnswered = true;
            });
        // A request answered within the call is marked answered here, because its thumbnails are
        // already in the out map.
        asked->isAnswered = asked->isAnsweredAtOnce;
        return asked;
    }
    bool waitForAnswer(const Asked &asked)
    {
        // Processes events for up to 60 seconds, which lets queued callbacks run.
        return QTest::qWaitFor([&] { return asked.isAnswered; }, 60000);
    }

    // Counts the user lookups the engine has made through the wrapper; tests compare the count
    // before and after a request.
    int userLookups() { return m_counting->log().count(QStringLiteral("findUserByUserId")); }

    CountingStorage *m_counting = nullptr;
};

TEST_F(UserPictureEngineTest, WidePictureGivesAStretched64By64JpegThumbnail)
{
    addUser(1);
    // The 128 by 64 picture is stretched, not cropped, into the 64 by 64 thumbnail that the helper
    // checks.
    pictures()->setUserPicture(1, encodeImage(stripes(128, 64), "PNG"), UserPictureProperties());
    expectStretchedStripesThumbnail(pictures()->userThumbnail(1));
}

TEST_F(UserPictureEngineTest, ThumbnailIsMadeOnceUntilThePictureChanges)
{
    addUser(1);
    pictures()->setUserPicture(1, encodeImage(stripes(32, 32), "PNG"), UserPictureProperties());
    const QByteArray first = pictures()->userThumbnail(1);
    ASSERT_FALSE(first.isEmpty());
    // Lookups made so far; a remembered thumbnail must not add any.
    const int lookups = userLookups();

    EXPECT_EQ(pictures()->userThumbnail(1), first);
    EXPECT_EQ(userLookups(), lookups) << "a repeated request must come from memory";

    QImage plain(16, 16, QImage::Format_RGB32);
    plain.fill(Qt::white);
    pictures()->setUserPicture(1, encodeImage(plain, "PNG"), UserPictureProperties());
    const QByteArray second = pictures()->userThumbnail(1);
    // Setting a new picture forgets the old thumbnail, so the next request goes back to storage.
    EXPECT_GT(userLookups(), lookups);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(second, "JPEG"));
    // The 16 by 16 white picture is scaled up, so the centre pixel (32, 32) of the 64 by 64 result
    // is white.
    EXPECT_TRUE(isNearColor(decoded.pixel(32, 32), Qt::white));
}

TEST_F(UserPictureEngineTest, UnreadablePictureGivesARememberedEmptyThumbnailUntilReplaced)
{
    addUser(1);
    // Bytes that cannot be decoded as an image are still stored; only the thumbnail comes out
    // empty.
    pictures()->setUserPicture(1, QByteArray("\x89PNG but not really"), UserPictureProperties());

    EXPECT_TRUE(pictures()->userThumbnail(1).isEmpty());
    const int lookups = userLookups();
    EXPECT_TRUE(pictures()->userThumbnail(1).isEmpty());
    EXPECT_EQ(userLookups(), lookups);

    pictures()->setUserPicture(1, encodeImage(stripes(10, 10), "PNG"), UserPictureProperties());
    // The replacement gives a non-empty encoded thumbnail, so the remembered empty one was
    // dropped.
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
    // An id with no user is never remembered: each request costs one more lookup, which is why a
    // user created later is seen at once.
    EXPECT_EQ(userLookups(), lookups + 1) << "ids without a user always reach the storage";

    // A user created later gets a thumbnail at once.
    addUser(42);
    // insertOrReplaceUserPicture alone is enough to make the new user's thumbnail available.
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
    // The first set stamps both times with the same current time.
    EXPECT_EQ(first.lastModifiedUtcMillis(), first.createdUtcMillis());

    // Let the clock move on by at least a millisecond.
    while (QDateTime::currentMSecsSinceEpoch() <= first.lastModifiedUtcMillis()) {
    }
    pictures()->setUserPicture(1, QByteArray("two"), UserPictureProperties());
    const UserPicture second = pictures()->findUserPictureByUserId(1);

    EXPECT_EQ(second.imageData(), QByteArray("two"));
    // The second set keeps the creation time and stamps only the modification time, which the busy
    // wait makes strictly later.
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
    // Unlike setUserPicture, this path stores the passed times 11 and 22 unchanged.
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
    // The engine returns -1 for a user without a picture, and the picture count drops to 0.
    EXPECT_EQ(pictures()->userPictureLastModifiedUtcMillisByUserId(1), -1);
    EXPECT_EQ(pictures()->userPictureCount(), 0);

    // Deleting again, and deleting for the unknown user 77, are not refused: each still emits a
    // deleted event.
    pictures()->deleteUserPicture(1);
    pictures()->deleteUserPicture(77);
    EXPECT_EQ(recorder.texts(), (QStringList{QStringLiteral("UserPictureDeletedEngineEvent[m_userId=1]"),
                                             QStringLiteral("UserPictureDeletedEngineEvent[m_userId=1]"),
                                             QStringLiteral("UserPictureDeletedEngineEvent[m_userId=77]")}));
}

TEST_F(UserPictureEngineTest, MissingUserIsRefusedWithALogLineAndDropsTheRememberedThumbnail)
{
    addUser(1);
    // Remembers the empty thumbnail of a user without a picture, then deletes the user row
    // directly in the DAO.
    EXPECT_TRUE(pictures()->userThumbnail(1).isEmpty()); // remembered: no picture
    m_storage->userDao()->deleteUserByUserId(1);
    EngineEventRecorder recorder(m_engine.get());

    struct Case
    {
        const char *name;
        std::function<void()> call;
    };
    // Both storing paths are run against the same missing user.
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
        // Exactly one warning per call, in the default category, with the same wording that
        // updateUser uses.
        ASSERT_EQ(log.entries().size(), 1);
        EXPECT_EQ(log.entries().at(0).type, QtWarningMsg);
        EXPECT_EQ(log.entries().at(0).category, QStringLiteral("default"));
        EXPECT_EQ(log.entries().at(0).message, QStringLiteral("\"User not found by userId=1.\""));
    }

    EXPECT_TRUE(recorder.events().isEmpty());
    EXPECT_TRUE(pictures()->findUserPictureByUserId(1).isNull());
    // The remembered empty thumbnail is gone: the next request asks again.
    const int lookups = userLookups();
    EXPECT_TRUE(pictures()->userThumbnail(1).isEmpty());
    // The refusal dropped the remembered entry, so the next request costs exactly one lookup.
    EXPECT_EQ(userLookups(), lookups + 1);
}

TEST_F(UserPictureEngineTest, RefusalLogLineCarriesNoSourcePosition)
{
    // These are statics because the handler must be a lambda without captures to convert to the
    // QtMessageHandler function pointer.
    static QString file;
    static QString function;
    static int line = -1;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &) {
            file = QString::fromUtf8(context.file);
            function = QString::fromUtf8(context.function);
            line = context.line;
        });
    // User 5 does not exist, so this call logs the refusal line.
    pictures()->setUserPicture(5, QByteArray("x"), UserPictureProperties());
    // The previous handler is put back before any check, so failing expectations log normally.
    qInstallMessageHandler(previous);

    EXPECT_TRUE(file.isEmpty());
    EXPECT_TRUE(function.isEmpty());
    EXPECT_EQ(line, 0);
}

TEST_F(UserPictureEngineTest, PictureOverABoundOrOfAnotherFormatIsRefusedAndTheOldOneKept)
{
    addUser(1);
    const QByteArray kept = encodeImage(stripes(32, 32), "PNG");
    pictures()->setUserPicture(1, kept, UserPictureProperties());
    const UserPicture before = pictures()->findUserPictureByUserId(1);
    ASSERT_FALSE(pictures()->userThumbnail(1).isEmpty());
    EngineEventRecorder recorder(m_engine.get());

    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *logLine;
    };
    // 5500 by 5500 is 30250000 pixels, over the 24000000 bound. 2100 by 2000 is 4200000 pixels,
    // under it, and is refused only for the memory its progressive decode needs. 6000 by 4000 is
    // exactly 24000000, so it is not over the bound and is refused for memory too. The ICO gets
    // the format message, not the pixel one, although its inner PNG is over the bound. The
    // 24000001 by 1 PNG fails at its header.
    const QList<Case> cases{
        {"zero RGBA PNG of 5500 by 5500", zeroRgbaPng(5500, 5500),
         "\"The user picture is larger than 24000000 pixels.\""},
        {"progressive JPEG of 2100 by 2000", progressiveJpeg(stripes(2100, 2000)),
         "\"The user picture needs more than 10485760 bytes to decode.\""},
        {"JPEG of 6000 by 4000 in a scan per component", handMadeJpeg(0xc0, 6000, 4000, 3, {1, 1, 1}),
         "\"The user picture needs more than 10485760 bytes to decode.\""},
        {"ICO holding a PNG of 5500 by 5500", icoHolding(handMadePng(5500, 5500, 8, 6, 0, QByteArray())),
         "\"The user picture is an ICO image; a user picture is a PNG, JPEG, GIF or BMP image.\""},
        {"PNG of 24000001 by 1", handMadePng(24000001, 1, 8, 2, 0, QByteArray()),
         "\"The user picture is a PNG image whose header cannot be read.\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case goes through both setUserPicture and insertOrReplaceUserPicture, and each call
        // must log exactly one warning.
        for (const bool throughSet : {true, false}) {
            LogCapture log;
            if (throughSet) {
                pictures()->setUserPicture(1, c.bytes, UserPictureProperties());
            } else {
                pictures()->insertOrReplaceUserPicture(UserPicture(1, c.bytes, UserPictureProperties(), 1, 1));
            }
            ASSERT_EQ(log.entries().size(), 1);
            EXPECT_EQ(log.entries().at(0).type, QtWarningMsg);
            EXPECT_EQ(log.entries().at(0).message, QString::fromLatin1(c.logLine));
        }
    }
    // No event was sent, the stored bytes and modification time are unchanged, and the old
    // thumbnail is still served.
    EXPECT_TRUE(recorder.events().isEmpty());
    EXPECT_EQ(pictures()->findUserPictureByUserId(1).imageData(), kept);
    EXPECT_EQ(pictures()->findUserPictureByUserId(1).lastModifiedUtcMillis(), before.lastModifiedUtcMillis());
    expectStretchedStripesThumbnail(pictures()->userThumbnail(1));
}

// An older database may hold a picture past the bound: it is never decoded.
TEST_F(UserPictureEngineTest, PictureStoredPastTheBoundGivesAnEmptyThumbnail)
{
    addUser(1);
    addUser(2);
    const QByteArray bomb = zeroRgbaPng(5500, 5500);
    for (const qint64 userId : {1, 2}) {
        // Written through the DAO, which skips the engine's bound check, just as a row written by
        // an older database would.
        m_storage->userPictureDao()->insertOrReplaceUserPicture(
            UserPicture(userId, bomb, UserPictureProperties(), 1, 1));
    }
    EXPECT_TRUE(pictures()->userThumbnail(1).isEmpty());

    QObject receiver;
    // User 2 is asked only through the queued path, so its result cannot be one already remembered
    // from the direct call.
    const auto asked = askThumbnails(FlatSet<qint64>{2}, &receiver);
    ASSERT_TRUE(waitForAnswer(*asked));
    EXPECT_EQ(asked->thumbnails, (QMap<qint64, QByteArray>{{2, QByteArray()}}));
}

// However many large pictures wait for the thumbnail threads, a small one
// has a thread of its own: it is answered before the large ones asked for
// ahead of it.
TEST_F(UserPictureEngineTest, SmallPictureGoesAheadOfQueuedLargeOnes)
{
    // 6000 by 4000 is 24000000 pixels, at the bound and not over it, so these pictures are
    // accepted.
    const QByteArray large = zeroRgbaPng(6000, 4000);
    const QList<qint64> largeIds{1, 2, 3, 4, 5, 6, 7, 8};
    constexpr qint64 kSmallId = 9;
    for (const qint64 userId : largeIds) {
        addUser(userId);
        pictures()->setUserPicture(userId, large, UserPictureProperties());
    }
    addUser(kSmallId);
    pictures()->setUserPicture(kSmallId, encodeImage(stripes(32, 32), "PNG"), UserPictureProperties());

    QObject receiver;
    auto answered = std::make_shared<QList<qint64>>();
    QMap<qint64, QByteArray> atOnce;
    for (const qint64 userId : largeIds + QList<qint64>{kSmallId}) {
        // One request per user in id order, so the small picture is asked for last; none can be
        // answered in the call because nothing is remembered yet.
        ASSERT_FALSE(pictures()->requestUserThumbnails(FlatSet<qint64>{userId}, &receiver, &atOnce,
                                                       [answered, userId](const auto &) { answered->append(userId); }));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered->size() == largeIds.size() + 1; }, 120000));
    // A position under 4 (half of 8) means the small picture overtook at least half of the large
    // requests queued before it.
    EXPECT_LT(answered->indexOf(kSmallId), largeIds.size() / 2) << "answered in the order of the queue";
    expectStretchedStripesThumbnail(pictures()->userThumbnail(kSmallId));
}

TEST_F(UserPictureEngineTest, RequestedThumbnailsAreMadeAfterTheCallAndThenRemembered)
{
    addUser(1);
    addUser(2);
    pictures()->setUserPicture(1, encodeImage(stripes(128, 64), "PNG"), UserPictureProperties());
    QObject receiver;

    const auto first = askThumbnails(FlatSet<qint64>{1, 2, 42}, &receiver);
    // User 1 has a picture to decode, so the whole request is answered later, even for users 2 and
    // 42 who have nothing to decode.
    EXPECT_FALSE(first->isAnsweredAtOnce) << "a picture to decode is never decoded in the call";
    ASSERT_TRUE(waitForAnswer(*first));
    // The answer has an entry for every requested id, empty where there is no picture or no user.
    EXPECT_EQ(first->thumbnails.keys(), (QList<qint64>{1, 2, 42}));
    EXPECT_TRUE(first->thumbnails.value(2).isEmpty());
    EXPECT_TRUE(first->thumbnails.value(42).isEmpty());
    expectStretchedStripesThumbnail(first->thumbnails.value(1));

    const int lookups = userLookups();
    // 42 is left out because an unknown id is never remembered; 1 and 2 now come from memory, with
    // no lookups.
    const auto second = askThumbnails(FlatSet<qint64>{1, 2}, &receiver);
    EXPECT_TRUE(second->isAnsweredAtOnce);
    EXPECT_EQ(second->thumbnails.value(1), first->thumbnails.value(1));
    EXPECT_EQ(userLookups(), lookups);
}

// A request that comes while the old picture is still being decoded, but
// after the new one was set, gets the new picture's thumbnail; the old
// thumbnail goes only to the request made before the change.
TEST_F(UserPictureEngineTest, RequestAfterAPictureChangeGetsTheNewThumbnail)
{
    addUser(1);
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(40, 40, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QObject receiver;

    pictures()->setUserPicture(1, encodeImage(red, "PNG"), UserPictureProperties());
    const auto before = askThumbnails(FlatSet<qint64>{1}, &receiver);
    // The blue picture is set before the red one's thumbnail is ready, so both requests are in
    // flight together.
    pictures()->setUserPicture(1, encodeImage(blue, "PNG"), UserPictureProperties());
    const auto after = askThumbnails(FlatSet<qint64>{1}, &receiver);
    ASSERT_FALSE(before->isAnsweredAtOnce);
    ASSERT_FALSE(after->isAnsweredAtOnce);
    ASSERT_TRUE(waitForAnswer(*before));
    ASSERT_TRUE(waitForAnswer(*after));

    // Decodes a thumbnail and takes its centre pixel.
    const auto centre = [](const QByteArray &thumbnail) { return QImage::fromData(thumbnail, "JPEG").pixel(32, 32); };
    EXPECT_TRUE(isNearColor(centre(before->thumbnails.value(1)), Qt::red));
    EXPECT_TRUE(isNearColor(centre(after->thumbnails.value(1)), Qt::blue));
    // Only the new picture's thumbnail was remembered.
    EXPECT_TRUE(isNearColor(centre(pictures()->userThumbnail(1)), Qt::blue));
}

TEST_F(UserPictureEngineTest, AnswerIsDroppedWhenItsReceiverIsGone)
{
    addUser(1);
    pictures()->setUserPicture(1, encodeImage(stripes(16, 16), "PNG"), UserPictureProperties());
    auto receiver = std::make_unique<QObject>();
    const auto gone = askThumbnails(FlatSet<qint64>{1}, receiver.get());
    // The receiver is destroyed before the answer can arrive.
    receiver.reset();

    QObject other;
    const auto next = askThumbnails(FlatSet<qint64>{1}, &other);
    ASSERT_TRUE(waitForAnswer(*next));
    // The test expects the first answer to be still missing once the second has arrived.
    EXPECT_FALSE(gone->isAnswered);
    EXPECT_FALSE(next->thumbnails.value(1).isEmpty());
}

TEST_F(UserPictureEngineTest, ChecksumFollowsThePictures)
{
    addUser(1);
    addUser(2);
    // Checksum of two users without pictures, kept for comparison.
    const QByteArray none = pictures()->usersPicturesChecksumByUsersIds(FlatSet<qint64>{1, 2});
    pictures()->insertOrReplaceUserPicture(UserPicture(2, QByteArray("a"), UserPictureProperties(), 5, 6));
    const QByteArray one = pictures()->usersPicturesChecksumByUsersIds(FlatSet<qint64>{1, 2});
    // Adding user 2's picture changes the checksum, and asking again gives the same bytes.
    EXPECT_NE(none, one);
    EXPECT_EQ(pictures()->usersPicturesChecksumByUsersIds(FlatSet<qint64>{1, 2}), one);
}

} // namespace
} // namespace engine_test
