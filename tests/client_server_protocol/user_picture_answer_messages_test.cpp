/*
 * Checks how the user-picture protocol messages read from and write to argument lists, mostly
 * through tables of rows that message_row_check::checkRow runs one at a time. Each Row gives a
 * reader for one message type, the input arguments, whether the result must be null, its expected
 * toString text, an optional log text and, where they differ from the input, the arguments written
 * back. Further tests fix the status byte mapping and its display names, the text of default
 * messages, which types may be compressed, and the error response built for a refused
 * SetUserPictureRequest. They also cover how UserThumbnailsResponse handles counts, including a
 * huge count with no pairs behind it.
 */
#include "message_round_trip_check.h"
#include "message_row_check.h"
#include "protocol_test_printers.h"
#include "user_account_message_samples.h"

#include "client_server_protocol/impl/user_picture_serializer.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>

#include <limits>
#include <memory>

namespace client_server_protocol::user_picture_answer_messages_test {

using message_row_check::argsOf;
using message_row_check::readerOf;
using message_row_check::Row;

// Text of a ResponseError holding no error, expected in m_error of every response row that reads
// successfully.
const QString kNoError = QStringLiteral("ResponseError[m_errorCode.name()=NoError, m_errorText=]");

// Gives the serialized bytes of a picture; the "picture" and "changed" rows put these bytes where
// a UserPicture argument is read and expect the message to show picture.toString().
QByteArray pictureBytes(const UserPicture &picture)
{
    return client_server_protocol_impl::UserPictureSerializer::toByteArray(picture);
}

TEST(UserPictureAnswerMessages, ReadingRules)
{
    const UserPicture picture = user_account_message_samples::samplePicture();
    // A list holding one string: its bytes form an argument list but not a serialized picture, so
    // the "no picture form" rows expect reading to fail.
    ArgList notAPicture;
    notAPicture.appendString(QStringLiteral("x"));
    const Row rows[] = {
        // UserPicturesChecksumResponse: the second checksum is optional.
        {"two checksums", readerOf<UserPicturesChecksumResponse>(), argsOf([](ArgList *a) {
             // Request id 1, then both checksums; the expected text shows each checksum in hex.
             a->appendInt32(1); a->appendByteArray(QByteArray::fromHex("01ab"));
             a->appendByteArray(QByteArray::fromHex("ff00"));
         }),
         false,
         QStringLiteral("UserPicturesChecksumResponse[m_requestId=1, m_error=%1, "
                        "m_byMutualRoomsUserPicturesChecksum=01ab, m_allUserPicturesChecksum=ff00]")
             .arg(kNoError)},
        {"one checksum", readerOf<UserPicturesChecksumResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendByteArray(QByteArray::fromHex("01ab")); }), false,
         QStringLiteral("UserPicturesChecksumResponse[m_requestId=1, m_error=%1, "
                        "m_byMutualRoomsUserPicturesChecksum=01ab, m_allUserPicturesChecksum=]")
             .arg(kNoError),
         nullptr, argsOf([](ArgList *a) {
             // When written back, the missing second checksum becomes an empty byte array, so the
             // output has three arguments where the input had two.
             a->appendInt32(1); a->appendByteArray(QByteArray::fromHex("01ab")); a->appendByteArray(QByteArray());
         })},
        {"one checksum and an Int64", readerOf<UserPicturesChecksumResponse>(), argsOf([](ArgList *a) {
             // A third argument of the wrong type fails the whole read rather than being skipped,
             // and the null text shows empty checksums, not the 01ab that was read.
             a->appendInt32(1); a->appendByteArray(QByteArray::fromHex("01ab")); a->appendInt64(3);
         }),
         true,
         QStringLiteral("UserPicturesChecksumResponse[Null, m_byMutualRoomsUserPicturesChecksum=, "
                        "m_allUserPicturesChecksum=]"),
         "Wrong args:"},
        {"no checksum", readerOf<UserPicturesChecksumResponse>(), argsOf([](ArgList *a) { a->appendInt32(1); }), true,
         QStringLiteral("UserPicturesChecksumResponse[Null, m_byMutualRoomsUserPicturesChecksum=, "
                        "m_allUserPicturesChecksum=]"),
         "Wrong args:"},
        // UserPictureResponse: an unknown status is no failure.
        {"status 7", readerOf<UserPictureResponse>(), argsOf([](ArgList *a) {
             // Arguments are request id, status byte, user id and picture bytes. Status 7 is
             // outside 0..2, so it is logged and read as StatusNotModified, which is written back
             // below as byte 1; the message itself is not null.
             a->appendInt32(5); a->appendInt8(7); a->appendInt64(12); a->appendByteArray(QByteArray());
         }),
         false,
         QStringLiteral("UserPictureResponse[m_requestId=5, m_error=%1, displayName(m_status)=StatusNotModified, "
                        "m_userId=12, m_userPicture=%2]")
             .arg(kNoError, UserPicture().toString()),
         "Unexpected statusValue: 7", argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt8(1); a->appendInt64(12); a->appendByteArray(QByteArray());
         }),
         "Wrong args:"},
        {"picture", readerOf<UserPictureResponse>(), argsOf([&](ArgList *a) {
             a->appendInt32(5); a->appendInt8(2); a->appendInt64(12); a->appendByteArray(pictureBytes(picture));
         }),
         false,
         QStringLiteral("UserPictureResponse[m_requestId=5, m_error=%1, displayName(m_status)=CreatedOrUpdated, "
                        "m_userId=12, m_userPicture=%2]")
             .arg(kNoError, picture.toString())},
        {"not found", readerOf<UserPictureResponse>(), argsOf([](ArgList *a) {
             // Status 0 with empty picture bytes reads without failure, and the picture shows as a
             // default UserPicture.
             a->appendInt32(5); a->appendInt8(0); a->appendInt64(12); a->appendByteArray(QByteArray());
         }),
         false,
         QStringLiteral("UserPictureResponse[m_requestId=5, m_error=%1, displayName(m_status)=StatusNotFound, "
                        "m_userId=12, m_userPicture=%2]")
             .arg(kNoError, UserPicture().toString())},
        {"picture of no picture form", readerOf<UserPictureResponse>(), argsOf([&](ArgList *a) {
             // A failed read keeps none of the values it read: the text shows user id 0 and the
             // default status, not 12 and CreatedOrUpdated.
             a->appendInt32(5); a->appendInt8(2); a->appendInt64(12); a->appendByteArray(notAPicture.toByteArray());
         }),
         true,
         QStringLiteral("UserPictureResponse[Null, displayName(m_status)=StatusNotModified, m_userId=0, "
                        "m_userPicture=%1]")
             .arg(UserPicture().toString()),
         "Wrong args:"},
        {"picture with status as Int32", readerOf<UserPictureResponse>(), argsOf([](ArgList *a) {
             // Each argument's type is checked, so an Int32 in the place of the Int8 status fails
             // the read even though the value 2 is a valid status.
             a->appendInt32(5); a->appendInt32(2); a->appendInt64(12); a->appendByteArray(QByteArray());
         }),
         true,
         QStringLiteral("UserPictureResponse[Null, displayName(m_status)=StatusNotModified, m_userId=0, "
                        "m_userPicture=%1]")
             .arg(UserPicture().toString()),
         "Wrong args:"},
        // UserPictureChangedEvent.
        {"changed", readerOf<UserPictureChangedEvent>(),
         argsOf([&](ArgList *a) { a->appendByteArray(pictureBytes(picture)); }), false,
         QStringLiteral("UserPictureChangedEvent[m_userPicture=%1]").arg(picture.toString())},
        {"changed of no picture form", readerOf<UserPictureChangedEvent>(),
         argsOf([&](ArgList *a) { a->appendByteArray(notAPicture.toByteArray()); }), true,
         QStringLiteral("UserPictureChangedEvent[Null]"), "Wrong args:"},
        {"changed of nothing", readerOf<UserPictureChangedEvent>(), ArgList(), true,
         QStringLiteral("UserPictureChangedEvent[Null]"), "Wrong args:"},
        // SetUserPictureRequest: empty image data removes the picture; any
        // properties bytes are accepted and written back empty.
        {"set picture", readerOf<SetUserPictureRequest>(), argsOf([](ArgList *a) {
             // Arguments are request id, user id, image data and properties bytes; the six image
             // bytes give m_userPictureData.size()=6.
             a->appendInt32(5); a->appendInt64(12); a->appendByteArray("abcdef"); a->appendByteArray("props");
         }),
         false,
         QStringLiteral("SetUserPictureRequest[m_userId=12, m_userPictureData.size()=6, "
                        "m_userPictureProperties=UserPictureProperties[]]"),
         nullptr, argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(12); a->appendByteArray("abcdef"); a->appendByteArray(QByteArray());
         })},
        {"remove picture", readerOf<SetUserPictureRequest>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(12); a->appendByteArray(QByteArray()); a->appendByteArray(QByteArray());
         }),
         false,
         QStringLiteral("SetUserPictureRequest[m_userId=12, m_userPictureData.size()=0, "
                        "m_userPictureProperties=UserPictureProperties[]]")},
        {"set picture without properties", readerOf<SetUserPictureRequest>(), argsOf([](ArgList *a) {
             // Without the properties argument the read fails. Counting from 0 (request id, user
             // id, image), argument 2 is the image data, and the row expects the log text to mark
             // it as hidden.
             a->appendInt32(5); a->appendInt64(12); a->appendByteArray("secret-image");
         }),
         true, QStringLiteral("SetUserPictureRequest[Null]"), "(argument 2 hidden)"},
        {"set picture response", readerOf<SetUserPictureResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("SetUserPictureResponse[m_requestId=5, m_error=%1]").arg(kNoError)},
        {"set picture response of one", readerOf<SetUserPictureResponse>(), argsOf([](ArgList *a) { a->appendInt32(5); }),
         true, QStringLiteral("SetUserPictureResponse[Null]"), "Wrong args:"},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

// The count rows of UserThumbnailsResponse.
TEST(UserPictureAnswerMessages, ThumbnailCounts)
{
    // Builds request id 2, then a count, then each pair as an Int64 user id and a byte array. The
    // count and the pairs are set separately so that rows can make them disagree.
    const auto withPairs = [](qint32 count, const QList<QPair<qint64, QByteArray>> &pairs) {
        ArgList args;
        args.appendInt32(2);
        args.appendInt32(count);
        for (const auto &pair : pairs) {
            args.appendInt64(pair.first);
            args.appendByteArray(pair.second);
        }
        return args;
    };
    const QString emptyText =
        QStringLiteral("UserThumbnailsResponse[m_requestId=2, m_error=%1, m_userThumbnails.count()=0]").arg(kNoError);
    // A negative count reads as an empty list, not a failure, and pairs beyond the count are left
    // unread; both are written back with the count actually kept. Fewer pairs than the count fail
    // the read. A repeated user id keeps the later thumbnail, so count 2 with user 7 twice gives
    // one entry, "Y".
    const Row rows[] = {
        {"count -1", readerOf<UserThumbnailsResponse>(), withPairs(-1, {}), false, emptyText, nullptr,
         withPairs(0, {})},
        {"count 0 and a pair", readerOf<UserThumbnailsResponse>(), withPairs(0, {{7, "X"}}), false, emptyText, nullptr,
         withPairs(0, {})},
        {"count 2, one pair", readerOf<UserThumbnailsResponse>(), withPairs(2, {{7, "X"}}), true,
         QStringLiteral("UserThumbnailsResponse[Null, m_userThumbnails.count()=0]"), "Wrong args:"},
        {"count 2, user 7 twice", readerOf<UserThumbnailsResponse>(), withPairs(2, {{7, "X"}, {7, "Y"}}), false,
         QStringLiteral("UserThumbnailsResponse[m_requestId=2, m_error=%1, m_userThumbnails.count()=1]").arg(kNoError),
         nullptr, withPairs(1, {{7, "Y"}})},
        {"count 1 and a further pair", readerOf<UserThumbnailsResponse>(), withPairs(1, {{9, "A"}, {4, "B"}}), false,
         QStringLiteral("UserThumbnailsResponse[m_requestId=2, m_error=%1, m_userThumbnails.count()=1]").arg(kNoError),
         nullptr, withPairs(1, {{9, "A"}})},
        {"count 1, pair swapped", readerOf<UserThumbnailsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(2); a->appendInt32(1); a->appendByteArray("X"); a->appendInt64(7); }),
         true, QStringLiteral("UserThumbnailsResponse[Null, m_userThumbnails.count()=0]"), "Wrong args:"},
        {"count as Int64", readerOf<UserThumbnailsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(2); a->appendInt64(0); }), true,
         QStringLiteral("UserThumbnailsResponse[Null, m_userThumbnails.count()=0]"), "Wrong args:"},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);

    // Written in ascending user id whatever the order given.
    const UserThumbnailsResponse response(2, QMap<qint64, QByteArray>{{9, "nine"}, {4, "four"}});
    // Expected bytes are request id 2, count 2, then (4, "four") and (9, "nine").
    EXPECT_EQ(response.toArgs().toByteArray(), withPairs(2, {{4, "four"}, {9, "nine"}}).toByteArray());
    // Reading the written arguments back must give an equal map.
    EXPECT_EQ(UserThumbnailsResponse::fromArgs(response.toArgs()).userThumbnails(), response.userThumbnails());

    // A huge count without its pairs: null at once, nothing sized from it.
    QElapsedTimer timer;
    timer.start();
    LogCapture log;
    // The count here is 2147483647 with no pairs after it; the read must return a null message and
    // log "Wrong args:".
    EXPECT_TRUE(UserThumbnailsResponse::fromArgs(withPairs(std::numeric_limits<qint32>::max(), {})).isNull());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Wrong args:")));
    // The 5000 ms bound only separates an early failure from work that grows with that count.
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(UserPictureAnswerMessages, StatusesAndTexts)
{
    // Status byte, enum value and display name for each valid status, 0 to 2.
    const struct
    {
        qint8 value;
        UserPictureResponse::Status status;
        const char *name;
    } statuses[] = {
        {0, UserPictureResponse::StatusNotFound, "StatusNotFound"},
        {1, UserPictureResponse::StatusNotModified, "StatusNotModified"},
        {2, UserPictureResponse::CreatedOrUpdated, "CreatedOrUpdated"},
    };
    for (const auto &c : statuses) {
        LogCapture log;
        EXPECT_EQ(UserPictureResponse::castToStatus(c.value), c.status);
        EXPECT_EQ(UserPictureResponse::displayName(c.status), QString::fromLatin1(c.name));
        // Valid bytes map to a status without any log message.
        EXPECT_TRUE(log.messages().isEmpty());
    }
    // Bytes outside 0..2, including negatives and the maximum, fall back to StatusNotModified and
    // log the value received.
    for (qint8 value : {qint8(3), qint8(-1), qint8(127)}) {
        LogCapture log;
        EXPECT_EQ(UserPictureResponse::castToStatus(value), UserPictureResponse::StatusNotModified);
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected statusValue: %1").arg(value)));
    }
    {
        LogCapture log;
        // An enum value that has no name is shown as its number, and the lookup logs it.
        EXPECT_EQ(UserPictureResponse::displayName(static_cast<UserPictureResponse::Status>(9)), QStringLiteral("9"));
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected status: 9")));
    }

    // A default-constructed response has StatusNotModified, user id 0 and a null picture, the same
    // defaults that the failed rows above show.
    const UserPictureResponse null;
    EXPECT_EQ(null.status(), UserPictureResponse::StatusNotModified);
    EXPECT_EQ(null.userId(), 0);
    EXPECT_TRUE(null.userPicture().isNull());
    // A default event is null, and so is the picture it holds.
    EXPECT_TRUE(UserPictureChangedEvent().isNull());
    EXPECT_TRUE(UserPictureChangedEvent().userPicture().isNull());

    // Text of each message as built by its constructor. Null messages print "Null", and some still
    // print fields after it, for example the status, user id and picture of UserPictureResponse.
    const struct
    {
        std::shared_ptr<NetworkMessage> message;
        QString text;
    } cases[] = {
        {std::make_shared<UserPicturesChecksumResponse>(1, QByteArray::fromHex("01ab"), QByteArray()),
         QStringLiteral("UserPicturesChecksumResponse[m_requestId=1, m_error=%1, "
                        "m_byMutualRoomsUserPicturesChecksum=01ab, m_allUserPicturesChecksum=]")
             .arg(kNoError)},
        {std::make_shared<UserPictureResponse>(), QStringLiteral("UserPictureResponse[Null, "
                                                                 "displayName(m_status)=StatusNotModified, m_userId=0, "
                                                                 "m_userPicture=%1]")
                                                      .arg(UserPicture().toString())},
        {std::make_shared<UserPictureChangedEvent>(), QStringLiteral("UserPictureChangedEvent[Null]")},
        {std::make_shared<SetUserPictureRequest>(), QStringLiteral("SetUserPictureRequest[Null]")},
        {std::make_shared<UserThumbnailsResponse>(), QStringLiteral("UserThumbnailsResponse[Null, m_userThumbnails.count()=0]")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.message->toString(), c.text);

    // A removed picture: a record of the user with no image and times 0.
    const UserPictureChangedEvent removed(UserPicture(12, QByteArray(), UserPictureProperties(), 0, 0));
    // Round trip of a removal event: an empty image makes neither the event nor its picture null,
    // and user id 12 is kept.
    const UserPictureChangedEvent removedRead = UserPictureChangedEvent::fromArgs(removed.toArgs());
    EXPECT_FALSE(removedRead.isNull());
    EXPECT_FALSE(removedRead.userPicture().isNull());
    EXPECT_EQ(removedRead.userPicture().userId(), 12);
    EXPECT_TRUE(removedRead.userPicture().imageData().isEmpty());
}

TEST(UserPictureAnswerMessages, CompressionAndRefusal)
{
    // The four message types that carry picture or thumbnail bytes are not compressible, while the
    // checksum response and the set-picture response are.
    for (NetworkMessageType type : {NetworkMessageType::UserPictureResponse, NetworkMessageType::UserPictureChangedEvent,
                                    NetworkMessageType::SetUserPictureRequest, NetworkMessageType::UserThumbnailsResponse})
        EXPECT_FALSE(type.isCompressible()) << type.name().toStdString();
    EXPECT_TRUE(NetworkMessageType(NetworkMessageType::UserPicturesChecksumResponse).isCompressible());
    EXPECT_TRUE(NetworkMessageType(NetworkMessageType::SetUserPictureResponse).isCompressible());

    // A big picture goes out as it is.
    const UserPictureChangedEvent big(UserPicture(12, QByteArray(4000, 'a'), UserPictureProperties(), 1, 2));
    // For a type that cannot be compressed, asking for compression changes nothing: 4000 repeated
    // bytes come out the same either way.
    EXPECT_EQ(big.toByteArray(true), big.toByteArray(false));

    const ResponseError denied(QStringLiteral("Permission denied."));
    // The error response for a request is of its matching response type and carries the request's
    // id 17 and the given error.
    const QSharedPointer<Response> refusal = NetworkMessage::createErrorResponse(
        SetUserPictureRequest(17, 12, QByteArray("img"), UserPictureProperties()), denied);
    ASSERT_FALSE(refusal.isNull());
    EXPECT_EQ(refusal->type(), NetworkMessageType::SetUserPictureResponse);
    EXPECT_EQ(refusal->requestId(), 17);
    EXPECT_EQ(refusal->error(), denied);
}

TEST(UserPictureAnswerMessages, RoundTrips)
{
    // The check is expected to return exactly the set it was given.
    const std::set<int> types{18, 20, 132, 176, 177, 209};
    EXPECT_EQ(message_round_trip_check::checkRoundTrips(types), types);
}

} // namespace client_server_protocol::user_picture_answer_messages_test
