// How forgiving each value-codec reader is, in one table: what fails, what is
// read past, and what each one logs (the ArgReader's error text, "Cannot
// create args", "Wrong args:", an enumeration's fallback line, or nothing).
// Every failing row also checks that the out-parameter kept its old value.
#include "client_server_protocol/impl/attachment_serializer.h"
#include "client_server_protocol/impl/network_message_util.h"
#include "client_server_protocol/impl/room_serializer.h"
#include "client_server_protocol/impl/server_health_serializer.h"
#include "client_server_protocol/impl/svc_video_frame_serializer.h"
#include "client_server_protocol/impl/text_message_serializer.h"
#include "client_server_protocol/impl/user_picture_serializer.h"
#include "client_server_protocol/impl/user_serializer.h"
#include "client_server_protocol/impl/user_session_info_serializer.h"
#include "client_server_protocol/impl/user_to_import_serializer.h"
#include "client_server_protocol/impl/video_frame_serializer.h"

#include "codec_test_records.h"
#include "log_capture.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/byte_array_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace codec_reader_leniency_test {

using namespace client_server_protocol;
using namespace client_server_protocol_impl;
using namespace codec_test_records;

// What one read gives: whether the reader returned true, and whether the out-parameter still
// equals the sentinel it held before the call.
struct ReadOutcome
{
    bool ok = false;
    // Decided by comparing the writer's byte forms of the result and of the sentinel, not by
    // operator==.
    bool outUnchanged = false;
};

using ReadFunction = std::function<ReadOutcome(const QByteArray &)>;

// One table row: a named reader, its input bytes, the expected return value and the expected
// critical lines.
struct LeniencyCase
{
    // Becomes the gtest instance name, so each must be unique and made only of letters, digits and
    // underscores.
    std::string name;
    ReadFunction read;
    QByteArray bytes;
    // False rows are also checked to leave the out-parameter unchanged.
    bool expectedOk;
    // Substrings of the critical lines expected, in order; no other line may appear.
    QStringList expectedLogs;
};

// Runs a reader on an out-parameter that holds the sentinel, and compares the
// result with the sentinel through the codec's writer.
template<typename Out, typename Read, typename Write>
ReadFunction reader(const Out &sentinel, Read read, Write write)
{
    // Captures the sentinel and both functions by value, so the returned function outlives this
    // call; each run starts from a fresh copy of the sentinel.
    return [=](const QByteArray &bytes) {
        Out out = sentinel;
        const bool ok = read(bytes, &out);
        // Equal bytes mean the read left the out-parameter as it was; a successful read may also
        // leave it equal, so the test uses this only for failing rows.
        return ReadOutcome{ok, write(out) == write(sentinel)};
    };
}

// The reader and writer pair of a codec for one out-parameter type.
#define CODEC_LENIENCY_READER(Codec, Type, sentinel)                                                                  \
    reader<Type>(                                                                                                     \
            sentinel, [](const QByteArray &b, Type *out) { return Codec::fromByteArray(b, out); },                    \
            [](const Type &value) { return Codec::toByteArray(value); })

// For a set, TextMessageSerializer::toByteArray takes a second argument, so the macro's
// one-argument writer cannot be used; the largest qint32 value is passed.
ReadFunction textMessageSetReader()
{
    return reader<TextMessageSet>(
            TextMessageSet(QList<TextMessage>{sampleTextMessage(77)}),
            [](const QByteArray &b, TextMessageSet *out) { return TextMessageSerializer::fromByteArray(b, out); },
            [](const TextMessageSet &value) { return TextMessageSerializer::toByteArray(value, 0x7fffffff); });
}

// A single byte that the ArgList-based readers in the table fail to parse. They log noArgList or
// cannotCreateArgs, except the readers whose rows expect no line.
const QByteArray kNoArgList("\xff", 1);

// The bytes of an ArgList built by the given function.
QByteArray args(const std::function<void(ArgList &)> &build)
{
    // Built in place and returned as bytes, so a row can write a record element by element.
    ArgList list;
    build(list);
    return list.toByteArray();
}

// The bytes of the first `count` elements of an ArgList byte form.
QByteArray leadingElements(const QByteArray &recordBytes, qsizetype count)
{
    ArgList list;
    // A record that does not parse counts as a test failure here rather than being returned.
    EXPECT_TRUE(ArgList::fromByteArray(recordBytes, &list));
    // A count at or above the list's length leaves the list whole.
    while (list.count() > count) {
        list.removeLast();
    }
    return list.toByteArray();
}

// The record with element `index` replaced by an Int32.
QByteArray replaced(const QByteArray &recordBytes, qsizetype index)
{
    ArgList int32;
    int32.appendInt32(0);
    // Splices an Int32 between the first index elements and the rest. It relies on an ArgList byte
    // form being its elements one after another, as withExtra does too, so the size of the first
    // index+1 elements is where the tail starts. For replaced(textMessage, 4), elements zero to
    // three come first, then an Int32, then elements five onward. The text reader then fails with
    // "Cannot read qint16 by index 4".
    return leadingElements(recordBytes, index) + int32.toByteArray()
            + recordBytes.mid(leadingElements(recordBytes, index + 1).size());
}

QByteArray cutTo(const QByteArray &recordBytes, qsizetype count)
{
    // Keeps the first count elements, so index count is the first one missing; cutTo(user, 7)
    // leads to "Cannot read qint64 by index 7".
    return leadingElements(recordBytes, count);
}

// The record with one more element (an Int32) at its end.
QByteArray withExtra(const QByteArray &recordBytes)
{
    ArgList int32;
    int32.appendInt32(0);
    // The extra Int32 comes after every element the reader needs, so the rows expect it to be
    // ignored and the read to succeed.
    return recordBytes + int32.toByteArray();
}

QByteArray lastModifiedRecords(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        // Writes raw Int64 pairs with ByteArrayUtil, not an ArgList: ids from 1 and values from
        // 1000, sixteen bytes a pair. So lastModifiedRecords(1) plus 4 or 8 bytes gives the 20-
        // and 24-byte rows.
        ByteArrayUtil::appendInt64(&bytes, i + 1);
        ByteArrayUtil::appendInt64(&bytes, 1000 + i);
    }
    return bytes;
}

QList<LeniencyCase> leniencyCases()
{
    // Byte forms of sample records with id 1 or default samples; the cutTo, replaced and withExtra
    // rows alter these.
    const QByteArray textMessage = TextMessageSerializer::toByteArray(sampleTextMessage(1));
    const QByteArray attachment = AttachmentSerializer::toByteArray(sampleAttachment(1));
    const QByteArray user = UserSerializer::toByteArray(sampleUser(1));
    const QByteArray room = RoomSerializer::toByteArray(sampleRoom(1));
    const QByteArray picture = UserPictureSerializer::toByteArray(sampleUserPicture());
    const QByteArray sessionInfo = UserSessionInfoSerializer::toByteArray(sampleUserSessionInfo());
    const QByteArray health = ServerHealthSerializer::toByteArray(sampleHealth());
    const QByteArray userToImport = UserToImportSerializer::toByteArray(sampleUserToImport());
    const QByteArray relation = NetworkMessageUtil::toByteArray(sampleRelation(1, 2));
    // A page with a 20-byte payload; PageListShortPage pairs it with a copy cut to two elements.
    const QByteArray page = NetworkMessageUtil::toByteArray(EntityPage(1, 5, QByteArray(20, 'p')));
    const QByteArray svcFrame = SvcVideoFrameSerializer::toByteArray(sampleSvcVideoFrame(1));
    const QByteArray videoFrame = VideoFrameSerializer::toByteArray(sampleKestroVideoFrame());
    // The three log texts that rows match by substring; each codec uses one or more of them.
    const QString wrongArgs = QStringLiteral("Wrong args:");
    const QString cannotCreateArgs = QStringLiteral("Cannot create args");
    const QString noArgList = QStringLiteral("Cannot create ArgList from QByteArray");

    // Each sentinel uses id 77, ids 77 and 78, a 3-frame value or "old" where the inputs use other
    // values, so a failed read that wrote into it would show.
    const ReadFunction textMessageReader =
            CODEC_LENIENCY_READER(TextMessageSerializer, TextMessage, sampleTextMessage(77));
    const ReadFunction attachmentReader =
            CODEC_LENIENCY_READER(AttachmentSerializer, Attachment, sampleAttachment(77));
    const ReadFunction attachmentSetReader = CODEC_LENIENCY_READER(
            AttachmentSerializer, AttachmentSet, AttachmentSet(QList<Attachment>{sampleAttachment(77)}));
    const ReadFunction userReader = CODEC_LENIENCY_READER(UserSerializer, User, sampleUser(77));
    // List sentinels hold one element, so a failed read that emptied or changed the list would
    // show.
    const ReadFunction userListReader = CODEC_LENIENCY_READER(UserSerializer, QList<User>, {sampleUser(77)});
    const ReadFunction roomReader = CODEC_LENIENCY_READER(RoomSerializer, Room, sampleRoom(77));
    const ReadFunction roomSetReader =
            CODEC_LENIENCY_READER(RoomSerializer, RoomSet, RoomSet(QList<Room>{sampleRoom(77)}));
    const ReadFunction pictureReader = CODEC_LENIENCY_READER(UserPictureSerializer, UserPicture, sampleUserPicture());
    const ReadFunction sessionInfoReader =
            CODEC_LENIENCY_READER(UserSessionInfoSerializer, UserSessionInfo, sampleUserSessionInfo(77));
    const ReadFunction sessionInfoListReader =
            CODEC_LENIENCY_READER(UserSessionInfoSerializer, UserSessionInfoList, {sampleUserSessionInfo(77)});
    const ReadFunction healthReader = CODEC_LENIENCY_READER(ServerHealthSerializer, KestroServerHealth, sampleHealth());
    const ReadFunction userToImportReader =
            CODEC_LENIENCY_READER(UserToImportSerializer, UserToImport, sampleUserToImport(QStringLiteral("old")));
    const ReadFunction userToImportListReader = CODEC_LENIENCY_READER(
            UserToImportSerializer, QList<UserToImport>, {sampleUserToImport(QStringLiteral("old"))});
    using IdToBytes = QMap<qint64, QByteArray>;
    using IdToLastModified = QMap<qint64, qint64>;
    using IdToPresence = QMap<qint64, PresenceStatus>;
    using Relations = QList<UserToRoomRelation>;
    const ReadFunction idToBytesReader =
            CODEC_LENIENCY_READER(NetworkMessageUtil, IdToBytes, (IdToBytes{{77, QByteArray("old")}}));
    const ReadFunction lastModifiedReader =
            CODEC_LENIENCY_READER(NetworkMessageUtil, IdToLastModified, (IdToLastModified{{77, 1}}));
    const ReadFunction presenceReader =
            CODEC_LENIENCY_READER(NetworkMessageUtil, IdToPresence, (IdToPresence{{77, PresenceStatus::Away}}));
    const ReadFunction relationReader =
            CODEC_LENIENCY_READER(NetworkMessageUtil, UserToRoomRelation, sampleRelation(77, 78));
    const ReadFunction relationListReader =
            CODEC_LENIENCY_READER(NetworkMessageUtil, Relations, {sampleRelation(77, 78)});
    const ReadFunction pageReader =
            CODEC_LENIENCY_READER(NetworkMessageUtil, EntityPage, EntityPage(77, 78, QByteArray("old")));
    const ReadFunction pageListReader = CODEC_LENIENCY_READER(
            NetworkMessageUtil, EntityPageList, EntityPageList(QList<EntityPage>{EntityPage(77, 78, "old")}));
    const ReadFunction chartReader = CODEC_LENIENCY_READER(NetworkMessageUtil, UsersToRoomsChart, sampleChart());
    const ReadFunction svcFrameReader =
            CODEC_LENIENCY_READER(SvcVideoFrameSerializer, SvcVideoFrame, sampleSvcVideoFrame(3));
    const ReadFunction videoFrameReader =
            CODEC_LENIENCY_READER(VideoFrameSerializer, KestroVideoFrame, sampleKestroVideoFrame());

    // Bytes of a chart whose parts are the given byte arrays.
    const auto chartOf = [](const QByteArray &users, const QByteArray &rooms, const QByteArray &relations) {
        // A chart record: an Int64, then the users, rooms and relations byte arrays given by the
        // row.
        return args([&](ArgList &a) {
            a.appendInt64(7);
            a.appendByteArray(users);
            a.appendByteArray(rooms);
            a.appendByteArray(relations);
        });
    };

    // Each row lists its expected lines in the order the reader logs them.
    QList<LeniencyCase> cases{
        // Text messages and attachments: the ArgReader's text.
        {"TextMessageNoArgList", textMessageReader, kNoArgList, false, {noArgList}},
        {"TextMessageNineElements", textMessageReader, cutTo(textMessage, 9), false,
         {QStringLiteral("Cannot read qint64 by index 9")}},
        {"TextMessageInt32AtFour", textMessageReader, replaced(textMessage, 4), false,
         {QStringLiteral("Cannot read qint16 by index 4")}},
        {"TextMessageEleventhElementIgnored", textMessageReader, withExtra(textMessage), true, {}},
        {"TextMessageType300ReadsAsRegular", textMessageReader,
         args([](ArgList &a) {
             // Four Int64 ids come first, then an Int16 type of 300 that the reader logs as
             // unexpected while still returning true.
             for (int i = 0; i < 4; ++i) {
                 a.appendInt64(i + 1);
             }
             a.appendInt16(300);
             a.appendInt8(1);
             a.appendString(QStringLiteral("t"));
             a.appendByteArray(TextMessageProperties().toByteArray());
             a.appendInt64(0);
             a.appendInt64(0);
         }),
         true, {QStringLiteral("Unexpected value: 300")}},
        {"TextMessageSetElementNoByteArray", textMessageSetReader(), args([&](ArgList &a) {
             // The second element is an Int64 where a record's byte array should be, so reading
             // index 1 as QByteArray fails.
             a.appendByteArray(textMessage);
             a.appendInt64(1);
         }),
         false, {QStringLiteral("Cannot read QByteArray by index 1")}},
        {"TextMessageSetRecordUndecodable", textMessageSetReader(), listOf({textMessage, kNoArgList}), false,
         {noArgList}},
        {"AttachmentUnknownStateFallsBack", attachmentReader,
         args([](ArgList &a) {
             // An attachment whose Int8 state at index 3 is 2: the reader logs it and still
             // returns true.
             a.appendInt64(1);
             a.appendInt64(2);
             a.appendInt64(3);
             a.appendInt8(2);
             a.appendString(QString());
             a.appendInt64(0);
             a.appendByteArray(QByteArray());
             a.appendByteArray(QByteArray());
             a.appendInt64(0);
             a.appendInt64(0);
         }),
         true, {QStringLiteral("Unexpected intValue: 2")}},
        {"AttachmentMistypedChecksum", attachmentReader, replaced(attachment, 6), false,
         {QStringLiteral("Cannot read QByteArray by index 6")}},
        {"AttachmentSetNoArgList", attachmentSetReader, kNoArgList, false, {noArgList}},

        // Users, rooms, pictures, session infos: the ArgReader's text.
        {"UserUnknownStatusIsSuspended", userReader, args([](ArgList &a) {
             a.appendInt64(1);
             a.appendString(QStringLiteral("u"));
             a.appendString(QString());
             // Status 9 is logged as unexpected; the read still succeeds.
             a.appendInt8(9);
             a.appendBool(false);
             a.appendByteArray(QByteArray());
             a.appendInt64(0);
             a.appendInt64(0);
         }),
         true, {QStringLiteral("Unexpected intValue: 9")}},
        {"UserSevenElements", userReader, cutTo(user, 7), false, {QStringLiteral("Cannot read qint64 by index 7")}},
        {"UserNinthElementIgnored", userReader, withExtra(user), true, {}},
        {"UserListElementNoByteArray", userListReader, args([&](ArgList &a) {
             a.appendByteArray(user);
             // A string where the second user's byte array should be, so the list read fails at
             // index 1.
             a.appendString(QStringLiteral("x"));
         }),
         false, {QStringLiteral("Cannot read QByteArray by index 1")}},
        {"RoomUnknownTypeIsPrivate", roomReader, args([](ArgList &a) {
             a.appendInt64(1);
             // Room type 5 is logged as an unexpected value, and the read still returns true.
             a.appendInt8(5);
             a.appendString(QString());
             a.appendByteArray(QByteArray());
             a.appendInt64(0);
             a.appendInt64(0);
         }),
         true, {QStringLiteral("Unexpected value: 5")}},
        {"RoomMistypedName", roomReader, replaced(room, 2), false, {QStringLiteral("Cannot read QString by index 2")}},
        {"RoomSetRecordUndecodable", roomSetReader, listOf({room, cutTo(room, 3)}), false,
         {QStringLiteral("Cannot read QByteArray by index 3")}},
        {"PictureMistypedProperties", pictureReader, replaced(picture, 2), false,
         {QStringLiteral("Cannot read QByteArray by index 2")}},
        {"PictureNoArgList", pictureReader, kNoArgList, false, {noArgList}},
        {"SessionInfoInt32Address", sessionInfoReader, replaced(sessionInfo, 2), false,
         {QStringLiteral("Cannot read quint32 by index 2")}},
        {"SessionInfoUnknownClientType", sessionInfoReader, args([](ArgList &a) {
             a.appendByteArray(QByteArray(16, 'h'));
             a.appendInt64(1);
             a.appendUInt32(1);
             // Client type 9 at index 3 is logged as unexpected; the read still returns true.
             a.appendInt8(9);
         }),
         true, {QStringLiteral("Unexpected intValue: 9")}},
        {"SessionInfoListNoArgList", sessionInfoListReader, kNoArgList, false, {noArgList}},

        // Server health: by index, "Cannot create args" or "Wrong args:".
        {"HealthEmptyBytes", healthReader, QByteArray(), false, {wrongArgs}},
        {"HealthNoArgList", healthReader, kNoArgList, false, {cannotCreateArgs}},
        {"HealthInt64AtEight", healthReader, args([](ArgList &a) {
             // Fifteen elements, as a full health record has, but index 8 holds an Int64 where the
             // reader wants another type, so it logs "Wrong args:" and fails.
             for (int i = 0; i < 9; ++i) {
                 a.appendInt64(i);
             }
             a.appendDouble(0);
             a.appendDouble(0);
             for (int i = 0; i < 4; ++i) {
                 a.appendInt32(i);
             }
         }),
         false, {wrongArgs}},
        {"HealthFourteenElements", healthReader, cutTo(health, 14), false, {wrongArgs}},
        {"HealthSixteenthElementIgnored", healthReader, withExtra(health), true, {}},

        // Users to import: never log.
        {"UserToImportNoArgList", userToImportReader, kNoArgList, false, {}},
        {"UserToImportSixElements", userToImportReader, cutTo(userToImport, 6), false, {}},
        {"UserToImportListNoArgListIsEmpty", userToImportListReader, kNoArgList, true, {}},
        {"UserToImportListInt32EndsTheList", userToImportListReader, args([&](ArgList &a) {
             a.appendByteArray(userToImport);
             // The trailing Int32 is not a record's bytes; the row expects the list read to stop
             // there and still return true.
             a.appendInt32(1);
         }),
         true, {}},
        {"UserToImportListRecordUndecodable", userToImportListReader, listOf({cutTo(userToImport, 2)}), false, {}},

        // Maps, relations, pages and charts.
        {"IdToBytesNoArgList", idToBytesReader, kNoArgList, false, {cannotCreateArgs}},
        {"IdToBytesThreeElements", idToBytesReader, args([](ArgList &a) {
             // Rows write this map as an id followed by its bytes, so three elements leave id 2
             // with no value and the read fails.
             a.appendInt64(1);
             a.appendByteArray(QByteArray("a"));
             a.appendInt64(2);
         }),
         false, {wrongArgs}},
        {"IdToBytesStringValue", idToBytesReader, args([](ArgList &a) {
             a.appendInt64(1);
             a.appendByteArray(QByteArray("a"));
             // The second id is a string rather than an Int64, so the map read fails with "Wrong
             // args:".
             a.appendString(QStringLiteral("2"));
             a.appendByteArray(QByteArray("b"));
         }),
         false, {wrongArgs}},
        {"LastModified20Bytes", lastModifiedReader, lastModifiedRecords(1) + QByteArray(4, '\0'), false,
         {QStringLiteral("Invalid byteArray.length(): 20")}},
        {"LastModified24Bytes", lastModifiedReader, lastModifiedRecords(1) + QByteArray(8, '\0'), false,
         {QStringLiteral("Invalid byteArray.length(): 24")}},
        {"LastModified8Bytes", lastModifiedReader, QByteArray(8, '\1'), false,
         {QStringLiteral("Invalid byteArray.length(): 8")}},
        {"PresenceGarbageNeverFails", presenceReader, QByteArray("\x01\x00\x00\x00\x00\x00\x00\x00\x02tail", 13), true,
         {}},
        {"PresenceNoArgListIsOnlyBytes", presenceReader, kNoArgList, true, {}},
        {"RelationEmptyBytes", relationReader, QByteArray(), false, {wrongArgs}},
        {"RelationNoArgList", relationReader, kNoArgList, false, {cannotCreateArgs}},
        {"RelationFourthElementIgnored", relationReader, withExtra(relation), true, {}},
        {"RelationListInt64Element", relationListReader, args([&](ArgList &a) {
             a.appendByteArray(relation);
             a.appendInt64(5);
         }),
         false, {wrongArgs}},
        {"RelationListRecordUndecodable", relationListReader, listOf({relation, kNoArgList}), false,
         {cannotCreateArgs, wrongArgs}},
        {"PageEmptyBytes", pageReader, QByteArray(), false, {wrongArgs}},
        {"PageListShortPage", pageListReader, listOf({page, cutTo(page, 2)}), false, {wrongArgs, wrongArgs}},
        {"ChartEmptyBytes", chartReader, QByteArray(), false, {wrongArgs}},
        {"ChartRoomPairsOf15Bytes", chartReader, chartOf(lastModifiedRecords(1), QByteArray(15, '\0'), QByteArray()),
         false, {QStringLiteral("Invalid byteArray.length(): 15"), wrongArgs}},
        {"ChartRelationListBroken", chartReader,
         chartOf(QByteArray(), QByteArray(), args([](ArgList &a) { a.appendInt64(1); })), false,
         {wrongArgs, wrongArgs}},

        // Video frames: never log, but for an unknown coding format.
        {"SvcFrameNoArgList", svcFrameReader, kNoArgList, false, {}},
        {"SvcFrameMissingOriginalSize", svcFrameReader, cutTo(svcFrame, 6), false, {}},
        {"SvcFrameExtraElementIgnored", svcFrameReader, withExtra(svcFrame), true, {}},
        {"VideoFrameEightElements", videoFrameReader, cutTo(videoFrame, 8), false, {}},
        {"VideoFrameTenthElementIgnored", videoFrameReader, withExtra(videoFrame), true, {}},
        {"VideoFrameFormat9IsUndefined", videoFrameReader, args([](ArgList &a) {
             // Format value 9 is logged as unexpected, and the nine-element frame is still read
             // with a true result.
             a.appendInt8(9);
             a.appendByteArray(QByteArray());
             a.appendInt32(0);
             a.appendBool(false);
             a.appendInt64(0);
             a.appendInt64(0);
             a.appendInt64(0);
             a.appendSize(QSize(1, 1));
             a.appendByteArray(QByteArray());
         }),
         true, {QStringLiteral("Unexpected intValue: 9")}},
    };
    return cases;
}

#undef CODEC_LENIENCY_READER

// An empty fixture that only carries LeniencyCase as the test parameter.
class CodecReaderLeniency : public ::testing::TestWithParam<LeniencyCase>
{
};

TEST_P(CodecReaderLeniency, FailsLogsAndKeepsAsItsFormSays)
{
    const LeniencyCase &c = GetParam();
    // Starts before the read, so it holds only this row's lines.
    LogCapture log;
    const ReadOutcome outcome = c.read(c.bytes);
    EXPECT_EQ(outcome.ok, c.expectedOk);
    // Only failing rows are checked for an unchanged out-parameter, since a successful read may
    // fill it.
    if (!c.expectedOk) {
        EXPECT_TRUE(outcome.outUnchanged) << "a failed read changed its out-parameter";
    }
    const QList<LogCapture::Entry> entries = log.entries();
    // ASSERT stops the test on a count mismatch, so the loop below never indexes past either list;
    // the captured lines are printed on failure.
    ASSERT_EQ(entries.size(), c.expectedLogs.size()) << log.messages().join(QLatin1Char('\n')).toStdString();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Every captured line must be critical and must hold the expected substring at the same
        // position.
        EXPECT_EQ(entries.at(i).type, QtCriticalMsg) << entries.at(i).message.toStdString();
        EXPECT_TRUE(entries.at(i).message.contains(c.expectedLogs.at(i)))
                << entries.at(i).message.toStdString() << " lacks " << c.expectedLogs.at(i).toStdString();
    }
}

// Runs the test once per row and names each instance after the row's name field.
INSTANTIATE_TEST_SUITE_P(EveryReader, CodecReaderLeniency, ::testing::ValuesIn(leniencyCases()),
                         [](const ::testing::TestParamInfo<LeniencyCase> &info) { return info.param.name; });

} // namespace codec_reader_leniency_test
