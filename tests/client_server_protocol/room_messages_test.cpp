/*
 * Checks how the room message classes read an ArgList, write it back and print themselves. The
 * ReadingRules tests pass hand-built element lists to readerOf<T>() through Row tables, and
 * message_row_check::checkRow checks each row. The other tests build messages, pass them through
 * readBack or toArgs, and compare accessors, toString text or exact bytes. Together they fix the
 * reading rules: element types and positions must match, sets come back sorted without repeats,
 * and some flags and the private room id are filled in when missing. Extra trailing elements are
 * dropped, although for some flag requests a fourth element leaves the flag false. A rejected list
 * gives a Null message and a "Wrong args:" log.
 */
#include "message_round_trip_check.h"
#include "message_row_check.h"
#include "protocol_test_printers.h"
#include "room_message_samples.h"

#include "client_server_protocol/impl/network_message_util.h"
#include "client_server_protocol/impl/room_serializer.h"

#include <gtest/gtest.h>

#include <memory>

namespace client_server_protocol::room_messages_test {

using client_server_protocol_impl::NetworkMessageUtil;
using client_server_protocol_impl::RoomSerializer;
using message_row_check::argsOf;
using message_row_check::readerOf;
using message_row_check::Row;
using room_message_samples::sampleChart;
using room_message_samples::sampleRelation;
using room_message_samples::sampleRoom;

// This is the toString of ResponseError(), which every response read from an empty error element
// shows inside its own text.
const QString kNoError = QStringLiteral("ResponseError[m_errorCode.name()=NoError, m_errorText=]");
// This is the toString of the error that noRoomErrorBytes() holds; the one-argument constructor
// makes it a CommonError.
const QString kNoRoomError = QStringLiteral("ResponseError[m_errorCode.name()=CommonError, m_errorText=No room.]");

QByteArray noRoomErrorBytes()
{
    return ResponseError(QStringLiteral("No room.")).toByteArray();
}

// The message as a receiver reads it.
template<typename Message>
Message readBack(const Message &message)
{
    // Goes through toArgs and fromArgs only. A field that is lost or moved between them shows up
    // in the accessors compared afterwards, not in any framing that toByteArray adds.
    return Message::fromArgs(message.toArgs());
}

TEST(RoomQueryMessages, ReadingRules)
{
    // Holds the serialized sample chart, used whole in one row and with its last 3 bytes chopped
    // off in the truncated row.
    const QByteArray chartBytes = NetworkMessageUtil::toByteArray(sampleChart());
    // RoomSerializer writes this from a RoomSet. It serves as valid rooms input and as the rewrite
    // expected after the out-of-order rooms are read.
    const QByteArray twoRooms =
        RoomSerializer::toByteArray(RoomSet({sampleRoom(6, RoomType::Public), sampleRoom(5, RoomType::Private)}));
    // Writes the rooms one by one with room 6 ahead of room 5, so a row can show that reading puts
    // rooms in id order.
    ArgList roomsOutOfOrder;
    roomsOutOfOrder.appendByteArray(RoomSerializer::toByteArray(sampleRoom(6, RoomType::Public)));
    roomsOutOfOrder.appendByteArray(RoomSerializer::toByteArray(sampleRoom(5, RoomType::Private)));
    // The archived flag makes this relation differ from sampleRelation(7,5), so the expected set
    // shows which of the two (7,5) copies survives.
    UserToRoomRelationProperties otherProperties;
    otherProperties.setIsArchived(true);
    // Two memberships of user 7 in room 5: the first one read is kept.
    const QList<UserToRoomRelation> repeated = {sampleRelation(7, 5), UserToRoomRelation(7, 5, otherProperties),
                                                sampleRelation(3, 5)};
    // Holds the expected memberships: (3,5) and the first (7,5), with the archived copy gone.
    const UserToRoomRelationSet keptOnce({sampleRelation(3, 5), sampleRelation(7, 5)});
    // Checks that the expectation itself holds two distinct pairs before any row relies on it.
    ASSERT_EQ(keptOnce.size(), 2);
    // A chart response that fails to read prints as Null with a null chart inside.
    const QString nullChartResponse =
        QStringLiteral("UsersToRoomsChartResponse[Null, m_chart=UsersToRoomsChart[Null]]");
    const QString nullRoomsResponse =
        QStringLiteral("RoomsByRoomIdsResponse[Null, m_rooms=RoomSet[], "
                       "m_userToRoomRelations=UserToRoomRelationSet[]]");

    // Each Row gives a case name, a reader and the input args. Next comes a flag, set here on
    // exactly the rows whose expected text is Null, then the expected toString and an optional
    // critical-log text. Optional second args differ from the input where reading drops, sorts or
    // fills in elements. Chart requests accept an empty checksum and ignore an extra element, but
    // reject a String checksum. Rooms requests sort and deduplicate their ids, accept an empty
    // list, and reject a bare Int64.
    const Row rows[] = {
        {"chart request", readerOf<UsersToRoomsChartRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(4); a->appendByteArray(QByteArray::fromHex("00abcdef")); }), false,
         QStringLiteral("UsersToRoomsChartRequest[requestId()=4, m_slaveChartChecksum=00abcdef]")},
        {"chart request without a chart held", readerOf<UsersToRoomsChartRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(4); a->appendByteArray(QByteArray()); a->appendInt32(1); }), false,
         QStringLiteral("UsersToRoomsChartRequest[requestId()=4, m_slaveChartChecksum=]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(4); a->appendByteArray(QByteArray()); })},
        {"chart request whose checksum is a String", readerOf<UsersToRoomsChartRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(4); a->appendString(QStringLiteral("ab")); }), true,
         QStringLiteral("UsersToRoomsChartRequest[Null]"), "Wrong args:"},

        {"copy is current: null chart", readerOf<UsersToRoomsChartResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(4); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("UsersToRoomsChartResponse[m_requestId=4, m_error=%1, m_chart=UsersToRoomsChart[Null]]")
             .arg(kNoError)},
        {"an error element is not read", readerOf<UsersToRoomsChartResponse>(), argsOf([](ArgList *a) {
             // Two elements are enough for a chart response, and empty chart bytes read as a null
             // chart rather than a failure. A real error follows here as the third element, but it
             // is not read: the text still shows NoError, and the second args drop the element.
             // Only chart bytes that fail to decode or are missing make the response Null.
             a->appendInt32(4); a->appendByteArray(QByteArray()); a->appendByteArray(noRoomErrorBytes());
         }),
         false,
         QStringLiteral("UsersToRoomsChartResponse[m_requestId=4, m_error=%1, m_chart=UsersToRoomsChart[Null]]")
             .arg(kNoError),
         nullptr, argsOf([](ArgList *a) { a->appendInt32(4); a->appendByteArray(QByteArray()); })},
        {"whole chart", readerOf<UsersToRoomsChartResponse>(),
         argsOf([&](ArgList *a) { a->appendInt32(4); a->appendByteArray(chartBytes); }), false,
         QStringLiteral("UsersToRoomsChartResponse[m_requestId=4, m_error=%1, m_chart=%2]")
             .arg(kNoError, sampleChart().toString())},
        {"truncated chart", readerOf<UsersToRoomsChartResponse>(),
         argsOf([&](ArgList *a) { a->appendInt32(4); a->appendByteArray(chartBytes.chopped(3)); }), true,
         nullChartResponse, "Wrong args:"},
        {"chart that is no list", readerOf<UsersToRoomsChartResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(4); a->appendByteArray("\x08\x01"); }), true, nullChartResponse,
         "Wrong args:"},
        {"chart response without chart", readerOf<UsersToRoomsChartResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(4); }), true, nullChartResponse, "Wrong args:"},

        {"rooms request sorts and drops repeats", readerOf<RoomsByRoomIdsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64List({9, 2, 9}); }), false,
         QStringLiteral("RoomsByRoomIdsRequest[requestId()=1, m_roomIds={2,9}]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64List({2, 9}); })},
        {"rooms request of no rooms", readerOf<RoomsByRoomIdsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64List({}); }), false,
         QStringLiteral("RoomsByRoomIdsRequest[requestId()=1, m_roomIds={}]")},
        {"rooms request of one id, not a list", readerOf<RoomsByRoomIdsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(9); }), true,
         QStringLiteral("RoomsByRoomIdsRequest[Null]"), "Wrong args:"},

        {"no rooms, no memberships", readerOf<RoomsByRoomIdsResponse>(), argsOf([](ArgList *a) {
             // Empty bytes for both sets read as empty sets, with no Null result and no log.
             a->appendInt32(1); a->appendByteArray(QByteArray()); a->appendByteArray(QByteArray());
         }),
         false,
         QStringLiteral("RoomsByRoomIdsResponse[m_requestId=1, m_error=%1, m_rooms=RoomSet[], "
                        "m_userToRoomRelations=UserToRoomRelationSet[]]")
             .arg(kNoError)},
        {"rooms come back in id order, one membership per pair", readerOf<RoomsByRoomIdsResponse>(),
         argsOf([&](ArgList *a) {
             // The rooms arrive with 6 before 5, and the memberships repeat (7,5). The expected
             // text lists the rooms in id order and the memberships as keptOnce.
             a->appendInt32(1); a->appendByteArray(roomsOutOfOrder.toByteArray());
             a->appendByteArray(NetworkMessageUtil::toByteArray(repeated));
         }),
         false,
         QStringLiteral("RoomsByRoomIdsResponse[m_requestId=1, m_error=%1, m_rooms=%2, m_userToRoomRelations=%3]")
             .arg(kNoError, RoomSet({sampleRoom(5, RoomType::Private), sampleRoom(6, RoomType::Public)}).toString(),
                  keptOnce.toString()),
         nullptr, argsOf([&](ArgList *a) {
             // The rewrite holds the sorted rooms and the deduplicated memberships, which are the
             // forms the read message keeps.
             a->appendInt32(1); a->appendByteArray(twoRooms);
             a->appendByteArray(NetworkMessageUtil::toByteArray(keptOnce.relations()));
         })},
        {"rooms that do not decode", readerOf<RoomsByRoomIdsResponse>(), argsOf([](ArgList *a) {
             // Rooms that fail to decode make the whole response Null, even though the memberships
             // element beside them is a valid empty set.
             a->appendInt32(1); a->appendByteArray("\xff\xff"); a->appendByteArray(QByteArray());
         }),
         true, nullRoomsResponse, "Wrong args:"},
        {"memberships that do not decode", readerOf<RoomsByRoomIdsResponse>(), argsOf([&](ArgList *a) {
             // A membership that holds only a user id fails to decode. That one bad element makes
             // the whole response Null instead of being skipped.
             ArgList shortRelation;
             shortRelation.appendInt64(7);
             ArgList relations;
             relations.appendByteArray(shortRelation.toByteArray());
             a->appendInt32(1); a->appendByteArray(twoRooms); a->appendByteArray(relations.toByteArray());
         }),
         true, nullRoomsResponse, "Wrong args:"},
        {"rooms response without memberships", readerOf<RoomsByRoomIdsResponse>(),
         argsOf([&](ArgList *a) { a->appendInt32(1); a->appendByteArray(twoRooms); }), true, nullRoomsResponse,
         "Wrong args:"},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

TEST(RoomQueryMessages, ChartAndSetsTravelWhole)
{
    const UsersToRoomsChart chart = sampleChart();
    const UsersToRoomsChartResponse read = readBack(UsersToRoomsChartResponse(4, chart));
    // Stops here if the read failed, since the chart checks below would then describe a null
    // chart.
    ASSERT_FALSE(read.isNull());
    EXPECT_FALSE(read.chart().isNull());
    EXPECT_EQ(read.chart().targetUserId(), 7);
    EXPECT_EQ(read.chart().userIdToLastModifiedPairs(), chart.userIdToLastModifiedPairs());
    EXPECT_EQ(read.chart().roomIdToLastModifiedPairs(), chart.roomIdToLastModifiedPairs());
    // The checksum covers every membership with its properties.
    EXPECT_EQ(read.chart().checksum(), chart.checksum());
    // The read response holds the default error, because no error element is read for this
    // message.
    EXPECT_EQ(read.error(), ResponseError());

    // A chart with nothing in it is still a chart, not "your copy is current".
    const UsersToRoomsChart empty(7, {}, {}, UserToRoomRelationSet());
    const UsersToRoomsChartResponse readEmpty = readBack(UsersToRoomsChartResponse(4, empty));
    EXPECT_FALSE(readEmpty.isNull());
    EXPECT_FALSE(readEmpty.chart().isNull());

    // Rooms and relations are given out of order, and the checks below show their order after
    // reading.
    const RoomsByRoomIdsResponse rooms =
        readBack(RoomsByRoomIdsResponse(9, RoomSet({sampleRoom(6, RoomType::Public), sampleRoom(5, RoomType::Private)}),
                                        UserToRoomRelationSet({sampleRelation(9, 5), sampleRelation(7, 6)})));
    ASSERT_EQ(rooms.rooms().size(), 2);
    // Room 5 comes first although room 6 was given first, so rooms are kept in id order.
    EXPECT_EQ(rooms.rooms().rooms().at(0).roomId(), 5);
    EXPECT_EQ(rooms.rooms().rooms().at(1).roomType(), RoomType::Public);
    EXPECT_EQ(rooms.rooms().rooms().at(1).roomName(), QStringLiteral("Room 6 ü"));
    ASSERT_EQ(rooms.userToRoomRelations().size(), 2);
    // (7,6) comes before (9,5), so user 7 leads despite its higher room id.
    EXPECT_EQ(rooms.userToRoomRelations().relations().at(0).userId(), 7);
    // sampleRelation(9,5) is a moderator because 9 is odd, and that flag survives inside the
    // relation bytes.
    EXPECT_TRUE(rooms.userToRoomRelations().find(9, 5).properties().isModerator());
    // The ids {9,2,9} come back as {2,9}, sorted and with the repeat gone.
    EXPECT_EQ(readBack(RoomsByRoomIdsRequest(1, FlatSet<qint64>{9, 2, 9})).roomIds(), (FlatSet<qint64>{2, 9}));
}

TEST(RoomLifecycleMessages, ReadingRules)
{
    // Failed reads of the three created-room responses print -1 as the room id, the value a
    // response holds when it names no room.
    const QString nullCreated = QStringLiteral("%1[Null, m_createdRoomId=-1]");
    // The rows show that element types must match exactly: a ByteArray name, an Int32 room id or
    // an Int64 request id each fails. Name and id must also come in their set order, and extra
    // trailing elements are dropped.
    const Row rows[] = {
        {"create public room", readerOf<CreatePublicRoomRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(7); a->appendString(QStringLiteral("Team ü")); }), false,
         QStringLiteral("CreatePublicRoomRequest[m_roomName=Team ü]")},
        {"create public room with a third element", readerOf<CreatePublicRoomRequest>(), argsOf([](ArgList *a) {
             // The extra Int64 is ignored and is missing from the rewrite.
             a->appendInt32(7); a->appendString(QStringLiteral("Team")); a->appendInt64(1);
         }),
         false, QStringLiteral("CreatePublicRoomRequest[m_roomName=Team]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(7); a->appendString(QStringLiteral("Team")); })},
        {"create public room without name", readerOf<CreatePublicRoomRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(7); }), true, QStringLiteral("CreatePublicRoomRequest[Null]"),
         "Wrong args:"},
        {"create public room of a ByteArray name", readerOf<CreatePublicRoomRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(7); a->appendByteArray("Team"); }), true,
         QStringLiteral("CreatePublicRoomRequest[Null]"), "Wrong args:"},

        {"public room created", readerOf<CreatePublicRoomResponse>(), argsOf([](ArgList *a) {
             // Shows a success: empty error bytes read as NoError, and the Int64 room id is kept.
             a->appendInt32(3); a->appendByteArray(QByteArray()); a->appendInt64(12);
         }),
         false,
         QStringLiteral("CreatePublicRoomResponse[m_requestId=3, m_error=%1, m_createdRoomId=12]").arg(kNoError)},
        {"public room response without room id", readerOf<CreatePublicRoomResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(3); a->appendByteArray(QByteArray()); }), true,
         nullCreated.arg(QStringLiteral("CreatePublicRoomResponse")), "Wrong args:"},
        {"clone response without room id", readerOf<ClonePublicRoomResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(3); a->appendByteArray(QByteArray()); }), true,
         nullCreated.arg(QStringLiteral("ClonePublicRoomResponse")), "Wrong args:"},
        {"clone response whose room id is an Int32", readerOf<ClonePublicRoomResponse>(), argsOf([](ArgList *a) {
             // A clone response needs an Int64 room id, so an Int32 12 makes the read fail.
             a->appendInt32(3); a->appendByteArray(QByteArray()); a->appendInt32(12);
         }),
         true, nullCreated.arg(QStringLiteral("ClonePublicRoomResponse")), "Wrong args:"},
        {"private room response without room id", readerOf<CreatePrivateRoomResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(3); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("CreatePrivateRoomResponse[m_requestId=3, m_error=%1, m_createdRoomId=-1]").arg(kNoError),
         nullptr, argsOf([](ArgList *a) { a->appendInt32(3); a->appendByteArray(QByteArray()); a->appendInt64(-1); })},
        {"private room refused, room id a String", readerOf<CreatePrivateRoomResponse>(), argsOf([](ArgList *a) {
             // CreatePrivateRoomResponse reads without a room id or with a String one, unlike the
             // public room and clone responses. The id becomes -1, the error is kept, and the
             // rewrite adds an Int64 -1.
             a->appendInt32(3); a->appendByteArray(noRoomErrorBytes()); a->appendString(QStringLiteral("12"));
         }),
         false,
         QStringLiteral("CreatePrivateRoomResponse[m_requestId=3, m_error=%1, m_createdRoomId=-1]").arg(kNoRoomError),
         nullptr, argsOf([](ArgList *a) {
             a->appendInt32(3); a->appendByteArray(noRoomErrorBytes()); a->appendInt64(-1);
         })},
        {"private room response without error", readerOf<CreatePrivateRoomResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(3); }), true,
         nullCreated.arg(QStringLiteral("CreatePrivateRoomResponse")), "Wrong args:"},
        {"private room response of an Int64 request id", readerOf<CreatePrivateRoomResponse>(), argsOf([](ArgList *a) {
             // The request id must be an Int32, so an Int64 one fails even though the other
             // elements are valid.
             a->appendInt64(3); a->appendByteArray(QByteArray()); a->appendInt64(12);
         }),
         true, nullCreated.arg(QStringLiteral("CreatePrivateRoomResponse")), "Wrong args:"},
        {"damaged error reads as success", readerOf<CreatePublicRoomResponse>(), argsOf([](ArgList *a) {
             // The error element cannot be decoded, so ResponseError logs it and falls back to
             // NoError. The response therefore reads as a success for room 12 and is rewritten
             // with an empty error element.
             a->appendInt32(3); a->appendByteArray("\xff"); a->appendInt64(12);
         }),
         false, QStringLiteral("CreatePublicRoomResponse[m_requestId=3, m_error=%1, m_createdRoomId=12]").arg(kNoError),
         "Invalid serializedResponseError", argsOf([](ArgList *a) {
             a->appendInt32(3); a->appendByteArray(QByteArray()); a->appendInt64(12);
         })},

        {"delete room", readerOf<DeleteRoomRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(12); }), false,
         QStringLiteral("DeleteRoomRequest[m_roomId=12]")},
        {"delete room of an Int32 id", readerOf<DeleteRoomRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt32(12); }), true,
         QStringLiteral("DeleteRoomRequest[Null]"), "Wrong args:"},
        {"room deleted", readerOf<DeleteRoomResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(noRoomErrorBytes()); }), false,
         QStringLiteral("DeleteRoomResponse[m_requestId=5, m_error=%1]").arg(kNoRoomError)},
        {"rename room", readerOf<RenamePublicRoomRequest>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(12); a->appendString(QStringLiteral("New"));
         }),
         false, QStringLiteral("RenamePublicRoomRequest[m_roomId=12, m_roomName=New]")},
        {"rename room, name before id", readerOf<RenamePublicRoomRequest>(), argsOf([](ArgList *a) {
             // Putting the name before the id fails, because elements are read by position and
             // type.
             a->appendInt32(5); a->appendString(QStringLiteral("New")); a->appendInt64(12);
         }),
         true, QStringLiteral("RenamePublicRoomRequest[Null]"), "Wrong args:"},
        {"renamed without error", readerOf<RenamePublicRoomResponse>(), argsOf([](ArgList *a) { a->appendInt32(5); }),
         true, QStringLiteral("RenamePublicRoomResponse[Null]"), "Wrong args:"},
        {"private room with", readerOf<CreatePrivateRoomRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(9); }), false,
         QStringLiteral("CreatePrivateRoomRequest[m_userId=9]")},
        {"private room with nobody", readerOf<CreatePrivateRoomRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); }), true, QStringLiteral("CreatePrivateRoomRequest[Null]"),
         "Wrong args:"},
        {"clone room", readerOf<ClonePublicRoomRequest>(), argsOf([](ArgList *a) {
             // The trailing Bool is dropped, while the id and the name are kept.
             a->appendInt32(5); a->appendInt64(12); a->appendString(QStringLiteral("Copy")); a->appendBool(true);
         }),
         false, QStringLiteral("ClonePublicRoomRequest[m_roomIdToBeCloned=12, m_clonedRoomName=Copy]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(12); a->appendString(QStringLiteral("Copy")); })},
        {"clone room without name", readerOf<ClonePublicRoomRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(12); }), true,
         QStringLiteral("ClonePublicRoomRequest[Null]"), "Wrong args:"},
        {"room cloned", readerOf<ClonePublicRoomResponse>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt64(14);
         }),
         false, QStringLiteral("ClonePublicRoomResponse[m_requestId=5, m_error=%1, m_createdRoomId=14]").arg(kNoError)},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

TEST(RoomLifecycleMessages, CreatedRoomIdOnTheWire)
{
    ArgList withoutRoomId;
    // Builds the two-element private room response that the row table also reads.
    withoutRoomId.appendInt32(3);
    withoutRoomId.appendByteArray(QByteArray());
    const CreatePrivateRoomResponse readWithout = CreatePrivateRoomResponse::fromArgs(withoutRoomId);
    EXPECT_FALSE(readWithout.isNull());
    // The missing room id is filled in as -1, and the message is not Null.
    EXPECT_EQ(readWithout.createdRoomId(), -1);
    // The expected bytes fix both the framing and the element layout that toByteArray(false)
    // writes for this message.
    EXPECT_EQ(readWithout.toByteArray(false),
              QByteArray::fromHex("BB00" "0603000000" "1800000000" "08FFFFFFFFFFFFFFFF"));

    const ResponseError denied(QStringLiteral("Permission denied."));
    // Built from an error alone, the response gets room id -1 and still writes that id as an Int64
    // element after the error bytes.
    const CreatePublicRoomResponse refused(5, denied);
    EXPECT_EQ(refused.createdRoomId(), -1);
    EXPECT_EQ(refused.toArgs().toByteArray(), argsOf([&](ArgList *a) {
                  a->appendInt32(5); a->appendByteArray(denied.toByteArray()); a->appendInt64(-1);
              }).toByteArray());
    // All three created-room responses built from request id 5 and room 12 write the same args: an
    // Int32 request id, an empty error element and an Int64 room id.
    const QByteArray roomTwelveCreated = QByteArray::fromHex("0605000000" "1800000000" "080C00000000000000");
    EXPECT_EQ(CreatePublicRoomResponse(5, 12).toArgs().toByteArray(), roomTwelveCreated);
    EXPECT_EQ(CreatePrivateRoomResponse(5, 12).toArgs().toByteArray(), roomTwelveCreated);
    const ClonePublicRoomResponse created(5, 12);
    // The (requestId, roomId) constructor leaves the error at its default.
    EXPECT_EQ(created.error(), ResponseError());
    EXPECT_EQ(created.createdRoomId(), 12);
    EXPECT_EQ(created.toArgs().toByteArray(), roomTwelveCreated);

    // In the defaults, created room ids start at -1, while room and user ids in requests start at
    // 0 and names start empty.
    EXPECT_EQ(CreatePublicRoomResponse().createdRoomId(), -1);
    EXPECT_EQ(CreatePrivateRoomResponse().createdRoomId(), -1);
    EXPECT_EQ(ClonePublicRoomResponse().createdRoomId(), -1);
    EXPECT_EQ(DeleteRoomRequest().roomId(), 0);
    EXPECT_EQ(CreatePrivateRoomRequest().userId(), 0);
    EXPECT_EQ(ClonePublicRoomRequest().roomIdToBeCloned(), 0);
    EXPECT_TRUE(RenamePublicRoomRequest().roomName().isEmpty());

    // Clone and rename requests keep their id and name apart through a read back.
    const ClonePublicRoomRequest clone = readBack(ClonePublicRoomRequest(5, 12, QStringLiteral("Copy")));
    EXPECT_EQ(clone.requestId(), 5);
    EXPECT_EQ(clone.roomIdToBeCloned(), 12);
    EXPECT_EQ(clone.clonedRoomName(), QStringLiteral("Copy"));
    const RenamePublicRoomRequest rename = readBack(RenamePublicRoomRequest(5, 12, QStringLiteral("New")));
    EXPECT_EQ(rename.roomId(), 12);
    EXPECT_EQ(rename.roomName(), QStringLiteral("New"));
}

// Refusals of room requests: the typed response where the type list names
// one, with no room and no rooms added; a ServerErrorEvent (a null answer
// here) for the room settings and for cloning.
TEST(RoomLifecycleMessages, RefusalsAnswerWithTheirResponse)
{
    // The one-argument constructor makes this a CommonError with a text.
    const ResponseError denied(QStringLiteral("Permission denied."));
    const QSharedPointer<Response> publicRoom =
        NetworkMessage::createErrorResponse(CreatePublicRoomRequest(17, QStringLiteral("Team")), denied);
    ASSERT_FALSE(publicRoom.isNull());
    // The refusal carries room id -1, the same as a response built from an error alone.
    EXPECT_EQ(publicRoom.staticCast<CreatePublicRoomResponse>()->createdRoomId(), -1);
    EXPECT_EQ(publicRoom->error(), denied);
    const QSharedPointer<Response> privateRoom =
        NetworkMessage::createErrorResponse(CreatePrivateRoomRequest(17, 9), denied);
    ASSERT_FALSE(privateRoom.isNull());
    EXPECT_EQ(privateRoom.staticCast<CreatePrivateRoomResponse>()->createdRoomId(), -1);
    const QSharedPointer<Response> rooms =
        NetworkMessage::createErrorResponse(AddUserToPublicRoomsRequest(17, 9, FlatSet<qint64>{4, 5}), denied);
    ASSERT_FALSE(rooms.isNull());
    // The refusal lists no rooms the user was added to, and it keeps request id 17.
    EXPECT_TRUE(rooms.staticCast<AddUserToPublicRoomsResponse>()->userAddedToRoomIds().isEmpty());
    EXPECT_EQ(rooms->requestId(), 17);

    const struct
    {
        std::shared_ptr<Request> request;
        // Holds the expected response type number, or 0 where createErrorResponse is expected to
        // return null.
        int responseType;
    } cases[] = {
        {std::make_shared<DeleteRoomRequest>(17, 12), 183},
        {std::make_shared<RenamePublicRoomRequest>(17, 12, QStringLiteral("x")), 185},
        {std::make_shared<SetRoomArchivedRequest>(17, 12, true), 189},
        {std::make_shared<SetPublicRoomModeratorRequest>(17, 12, 9, true), 195},
        {std::make_shared<SetRoomPinnedRequest>(17, 12, true), 211},
        {std::make_shared<AddUserToPublicRoomRequest>(17, 9, 12), 226},
        {std::make_shared<RemoveUserFromPublicRoomRequest>(17, 9, 12), 228},
        {std::make_shared<SetRoomNotificationsMutedRequest>(17, 12, true), 242},
        {std::make_shared<SendInviteRequest>(17, 12, 9), 249},
        {std::make_shared<AcceptInviteRequest>(17, 12, 7), 252},
        {std::make_shared<DeclineInviteRequest>(17, 12, 7), 255},
        {std::make_shared<SetAutoAddNewUsersToRoomRequest>(17, 12, true), 0},
        {std::make_shared<SetCanUsersSelfAddToRoomRequest>(17, 12, true), 0},
        {std::make_shared<SetCanUsersSelfRemoveFromRoomRequest>(17, 12, true), 0},
        {std::make_shared<ClonePublicRoomRequest>(17, 12, QStringLiteral("Copy")), 0},
    };
    for (const auto &c : cases) {
        // Labels any failure with the request's type name.
        SCOPED_TRACE(c.request->type().name().toStdString());
        const QSharedPointer<Response> response = NetworkMessage::createErrorResponse(*c.request, denied);
        // Here 0 marks the three room-setting requests and the clone request, for which
        // createErrorResponse returns null.
        if (c.responseType == 0) {
            EXPECT_TRUE(response.isNull());
            continue;
        }
        ASSERT_FALSE(response.isNull());
        // The response type must match the table, and the request id and the error must be taken
        // from the request and from denied.
        EXPECT_EQ(response->type().toInt(), c.responseType);
        EXPECT_EQ(response->requestId(), 17);
        EXPECT_EQ(response->error(), denied);
    }
}

TEST(RoomMembershipMessages, ReadingRules)
{
    // Flag handling differs by class. Archived, pinned and muted requests read a missing flag as
    // false, while auto add and moderator requests fail without theirs. A flag of another type
    // (Int8, String or Int32) fails in every row that has one.
    const Row rows[] = {
        {"archived", readerOf<SetRoomArchivedRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(5); a->appendBool(true); }), false,
         QStringLiteral("SetRoomArchivedRequest[m_roomId=5, m_isRoomArchived=true]")},
        {"archived without flag", readerOf<SetRoomArchivedRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(5); }), false,
         QStringLiteral("SetRoomArchivedRequest[m_roomId=5, m_isRoomArchived=false]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(5); a->appendBool(false); })},
        {"archived of four: the flag is not read", readerOf<SetRoomArchivedRequest>(), argsOf([](ArgList *a) {
             // When a fourth element is present, the Bool true in the third place is not taken, so
             // the request reads and rewrites with false.
             a->appendInt32(1); a->appendInt64(5); a->appendBool(true); a->appendBool(true);
         }),
         false, QStringLiteral("SetRoomArchivedRequest[m_roomId=5, m_isRoomArchived=false]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(5); a->appendBool(false); })},
        {"archived of an Int8 flag", readerOf<SetRoomArchivedRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(5); a->appendInt8(1); }), true,
         QStringLiteral("SetRoomArchivedRequest[Null]"), "Wrong args:"},
        {"archived without room", readerOf<SetRoomArchivedRequest>(), argsOf([](ArgList *a) { a->appendInt32(1); }),
         true, QStringLiteral("SetRoomArchivedRequest[Null]"), "Wrong args:"},
        {"pinned without flag", readerOf<SetRoomPinnedRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(5); }), false,
         QStringLiteral("SetRoomPinnedRequest[m_roomId=5, m_isRoomPinned=false]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(5); a->appendBool(false); })},
        {"pinned", readerOf<SetRoomPinnedRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(5); a->appendBool(true); }), false,
         QStringLiteral("SetRoomPinnedRequest[m_roomId=5, m_isRoomPinned=true]")},
        {"pinned of a String flag", readerOf<SetRoomPinnedRequest>(), argsOf([](ArgList *a) {
             // Three elements with a String flag fail, unlike the four-element muted row that
             // follows.
             a->appendInt32(1); a->appendInt64(5); a->appendString(QStringLiteral("true"));
         }),
         true, QStringLiteral("SetRoomPinnedRequest[Null]"), "Wrong args:"},
        {"muted of four, a String third", readerOf<SetRoomNotificationsMutedRequest>(), argsOf([](ArgList *a) {
             // Four elements with a String in the third place still read, with the flag false. For
             // these requests, the element count decides whether the flag is read at all.
             a->appendInt32(1); a->appendInt64(5); a->appendString(QString()); a->appendBool(true);
         }),
         false, QStringLiteral("SetRoomNotificationsMutedRequest[m_roomId=5, m_isRoomNotificationsMuted=false]"),
         nullptr, argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(5); a->appendBool(false); })},
        {"muted", readerOf<SetRoomNotificationsMutedRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(-5); a->appendBool(true); }), false,
         QStringLiteral("SetRoomNotificationsMutedRequest[m_roomId=-5, m_isRoomNotificationsMuted=true]")},
        {"auto add needs its flag", readerOf<SetAutoAddNewUsersToRoomRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(5); }), true,
         QStringLiteral("SetAutoAddNewUsersToRoomRequest[Null]"), "Wrong args:"},
        {"auto add with more", readerOf<SetAutoAddNewUsersToRoomRequest>(), argsOf([](ArgList *a) {
             // Auto add behaves differently: with four elements it keeps its true flag and drops
             // only the fourth element.
             a->appendInt32(1); a->appendInt64(5); a->appendBool(true); a->appendBool(false);
         }),
         false, QStringLiteral("SetAutoAddNewUsersToRoomRequest[m_roomId=5, m_autoAddNewUsersToRoom=true]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(5); a->appendBool(true); })},
        {"self add", readerOf<SetCanUsersSelfAddToRoomRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(5); a->appendBool(false); }), false,
         QStringLiteral("SetCanUsersSelfAddToRoomRequest[m_roomId=5, m_canUsersSelfAddToRoom=false]")},
        {"self remove of an Int32 flag", readerOf<SetCanUsersSelfRemoveFromRoomRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(5); a->appendInt32(1); }), true,
         QStringLiteral("SetCanUsersSelfRemoveFromRoomRequest[Null]"), "Wrong args:"},
        {"self remove", readerOf<SetCanUsersSelfRemoveFromRoomRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(5); a->appendBool(true); }), false,
         QStringLiteral("SetCanUsersSelfRemoveFromRoomRequest[m_roomId=5, m_canUsersSelfRemoveFromRoom=true]")},

        {"moderator", readerOf<SetPublicRoomModeratorRequest>(), argsOf([](ArgList *a) {
             // The room id comes before the target user id, and both are Int64.
             a->appendInt32(1); a->appendInt64(12); a->appendInt64(9); a->appendBool(true);
         }),
         false,
         QStringLiteral("SetPublicRoomModeratorRequest[requestId()=1, m_roomId=12, m_targetUserId=9, "
                        "m_isModerator=true]")},
        {"moderator without flag", readerOf<SetPublicRoomModeratorRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(12); a->appendInt64(9); }), true,
         QStringLiteral("SetPublicRoomModeratorRequest[Null]"), "Wrong args:"},
        {"add user: the user comes first", readerOf<AddUserToPublicRoomRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(11); a->appendInt64(22); }), false,
         QStringLiteral("AddUserToPublicRoomRequest[m_userId=11, m_roomId=22]")},
        {"add user with more", readerOf<AddUserToPublicRoomRequest>(), argsOf([](ArgList *a) {
             // The third Int64 is dropped; the first is read as the user and the second as the
             // room.
             a->appendInt32(1); a->appendInt64(11); a->appendInt64(22); a->appendInt64(33);
         }),
         false, QStringLiteral("AddUserToPublicRoomRequest[m_userId=11, m_roomId=22]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(11); a->appendInt64(22); })},
        {"remove user without room", readerOf<RemoveUserFromPublicRoomRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(11); }), true,
         QStringLiteral("RemoveUserFromPublicRoomRequest[Null]"), "Wrong args:"},
        {"remove user", readerOf<RemoveUserFromPublicRoomRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(11); a->appendInt64(22); }), false,
         QStringLiteral("RemoveUserFromPublicRoomRequest[m_userId=11, m_roomId=22]")},
        {"add to rooms sorts and drops repeats", readerOf<AddUserToPublicRoomsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(9); a->appendInt64List({9, 4, 9}); }), false,
         QStringLiteral("AddUserToPublicRoomsRequest[m_userId=9, m_roomIds={4,9}]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(9); a->appendInt64List({4, 9}); })},
        {"add to no rooms", readerOf<AddUserToPublicRoomsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(9); a->appendInt64List({}); }), false,
         QStringLiteral("AddUserToPublicRoomsRequest[m_userId=9, m_roomIds={}]")},
        {"add to rooms without list", readerOf<AddUserToPublicRoomsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(9); }), true,
         QStringLiteral("AddUserToPublicRoomsRequest[Null]"), "Wrong args:"},
        {"added to rooms in the order read", readerOf<AddUserToPublicRoomsResponse>(), argsOf([](ArgList *a) {
             // The response holds a plain list, so {9,4} stays in read order, while the request's
             // {9,4,9} came back as {4,9}.
             a->appendInt32(1); a->appendByteArray(QByteArray()); a->appendInt64List({9, 4});
         }),
         false,
         QStringLiteral("AddUserToPublicRoomsResponse[m_requestId=1, m_error=%1, m_userAddedToRoomIds={9,4}]")
             .arg(kNoError)},
        {"added to rooms without list", readerOf<AddUserToPublicRoomsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendByteArray(QByteArray()); }), true,
         QStringLiteral("AddUserToPublicRoomsResponse[Null, m_userAddedToRoomIds={}]"), "Wrong args:"},

        {"archived response", readerOf<SetRoomArchivedResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendByteArray(noRoomErrorBytes()); }), false,
         QStringLiteral("SetRoomArchivedResponse[m_requestId=1, m_error=%1]").arg(kNoRoomError)},
        {"moderator response", readerOf<SetPublicRoomModeratorResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("SetPublicRoomModeratorResponse[m_requestId=1, m_error=%1]").arg(kNoError)},
        {"self remove response without error", readerOf<SetCanUsersSelfRemoveFromRoomResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(1); }), true,
         QStringLiteral("SetCanUsersSelfRemoveFromRoomResponse[Null]"), "Wrong args:"},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

TEST(RoomMembershipMessages, WireOrderAndAccessors)
{
    // The expected bytes fix the order request id, room id, flag. The archived and pinned forms
    // differ only in their last byte, where the flag values differ.
    EXPECT_EQ(SetRoomArchivedRequest(1, 5, true).toArgs().toByteArray(),
              QByteArray::fromHex("0601000000" "080500000000000000" "0101"));
    EXPECT_EQ(SetRoomPinnedRequest(1, 5, false).toArgs().toByteArray(),
              QByteArray::fromHex("0601000000" "080500000000000000" "0100"));
    // The user id is written before the room id, matching the order of the constructor's
    // arguments.
    EXPECT_EQ(AddUserToPublicRoomRequest(1, 11, 22).toArgs().toByteArray(),
              QByteArray::fromHex("0601000000" "080B00000000000000" "081600000000000000"));
    EXPECT_EQ(AddUserToPublicRoomRequest(1, 11, 22).toString(),
              QStringLiteral("AddUserToPublicRoomRequest[m_userId=11, m_roomId=22]"));

    const auto add = readBack(AddUserToPublicRoomRequest(1, 11, 22));
    EXPECT_EQ(add.userId(), 11);
    EXPECT_EQ(add.roomId(), 22);
    const auto remove = readBack(RemoveUserFromPublicRoomRequest(1, 11, 22));
    EXPECT_EQ(remove.userId(), 11);
    EXPECT_EQ(remove.roomId(), 22);
    const auto moderator = readBack(SetPublicRoomModeratorRequest(3, 12, 9, true));
    EXPECT_EQ(moderator.requestId(), 3);
    EXPECT_EQ(moderator.roomId(), 12);
    EXPECT_EQ(moderator.targetUserId(), 9);
    EXPECT_TRUE(moderator.isModerator());
    // The ids {9,4,9} given to the request come back as {4,9}.
    const auto rooms = readBack(AddUserToPublicRoomsRequest(3, 9, {9, 4, 9}));
    EXPECT_EQ(rooms.userId(), 9);
    EXPECT_EQ(rooms.roomIds().values(), (QList<qint64>{4, 9}));
    // The response's list keeps both the order and the repeat exactly as given.
    EXPECT_EQ(AddUserToPublicRoomsResponse(3, ResponseError(), {9, 4, 9}).userAddedToRoomIds(),
              (QList<qint64>{9, 4, 9}));

    // Each flag request reads its flag into its own accessor, in both states.
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        EXPECT_EQ(readBack(SetRoomArchivedRequest(1, 5, flag)).isRoomArchived(), flag);
        EXPECT_EQ(readBack(SetRoomPinnedRequest(1, 5, flag)).isRoomPinned(), flag);
        EXPECT_EQ(readBack(SetRoomNotificationsMutedRequest(1, 5, flag)).isRoomNotificationsMuted(), flag);
        EXPECT_EQ(readBack(SetAutoAddNewUsersToRoomRequest(1, 5, flag)).autoAddNewUsersToRoom(), flag);
        EXPECT_EQ(readBack(SetCanUsersSelfAddToRoomRequest(1, 5, flag)).canUsersSelfAddToRoom(), flag);
        EXPECT_EQ(readBack(SetCanUsersSelfRemoveFromRoomRequest(1, 5, flag)).canUsersSelfRemoveFromRoom(), flag);
    }
    // A default flag request has room 0 and its flag false.
    const SetRoomArchivedRequest nullFlag;
    EXPECT_EQ(nullFlag.roomId(), 0);
    EXPECT_FALSE(nullFlag.isRoomArchived());
}

TEST(RoomInvitationMessages, ReadingRules)
{
    // Requests start with an Int32 request id and events do not, so an event whose list begins
    // with one fails. Ids must be Int64, and extra trailing elements are dropped.
    const Row rows[] = {
        {"invite with a fourth argument", readerOf<SendInviteRequest>(), argsOf([](ArgList *a) {
             // The fourth Int64 is left out of the rewrite.
             a->appendInt32(1); a->appendInt64(12); a->appendInt64(9); a->appendInt64(5);
         }),
         false, QStringLiteral("SendInviteRequest[requestId()=1, m_roomId=12, m_recipientUserId=9]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(12); a->appendInt64(9); })},
        {"invite nobody", readerOf<SendInviteRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(12); }), true,
         QStringLiteral("SendInviteRequest[Null]"), "Wrong args:"},
        {"accept", readerOf<AcceptInviteRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(12); a->appendInt64(7); }), false,
         QStringLiteral("AcceptInviteRequest[requestId()=1, m_roomId=12, m_senderUserId=7]")},
        {"decline of an Int32 sender", readerOf<DeclineInviteRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(12); a->appendInt32(7); }), true,
         QStringLiteral("DeclineInviteRequest[Null]"), "Wrong args:"},
        {"decline", readerOf<DeclineInviteRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(12); a->appendInt64(7); }), false,
         QStringLiteral("DeclineInviteRequest[requestId()=1, m_roomId=12, m_senderUserId=7]")},
        {"received", readerOf<InviteReceivedEvent>(),
         argsOf([](ArgList *a) { a->appendInt64(12); a->appendInt64(7); }), false,
         QStringLiteral("InviteReceivedEvent[m_roomId=12, m_senderUserId=7]")},
        {"accepted of an Int32 recipient", readerOf<InviteAcceptedEvent>(),
         argsOf([](ArgList *a) { a->appendInt64(12); a->appendInt32(9); }), true,
         QStringLiteral("InviteAcceptedEvent[Null]"), "Wrong args:"},
        {"accepted", readerOf<InviteAcceptedEvent>(),
         argsOf([](ArgList *a) { a->appendInt64(12); a->appendInt64(9); a->appendBool(true); }), false,
         QStringLiteral("InviteAcceptedEvent[m_roomId=12, m_recipientUserId=9]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt64(12); a->appendInt64(9); })},
        {"declined", readerOf<InviteDeclinedEvent>(),
         argsOf([](ArgList *a) { a->appendInt64(12); a->appendInt64(9); }), false,
         QStringLiteral("InviteDeclinedEvent[m_roomId=12, m_recipientUserId=9]")},
        {"declined with a request id first", readerOf<InviteDeclinedEvent>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(12); a->appendInt64(9); }), true,
         QStringLiteral("InviteDeclinedEvent[Null]"), "Wrong args:"},
        {"invite response", readerOf<SendInviteResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendByteArray(noRoomErrorBytes()); }), false,
         QStringLiteral("SendInviteResponse[m_requestId=1, m_error=%1]").arg(kNoRoomError)},
        {"decline response of an empty error", readerOf<DeclineInviteResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("DeclineInviteResponse[m_requestId=1, m_error=%1]").arg(kNoError)},
        {"accept response without error", readerOf<AcceptInviteResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(1); }), true, QStringLiteral("AcceptInviteResponse[Null]"),
         "Wrong args:"},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

TEST(RoomInvitationMessages, Accessors)
{
    const auto invite = readBack(SendInviteRequest(1, 12, 9));
    EXPECT_EQ(invite.requestId(), 1);
    EXPECT_EQ(invite.roomId(), 12);
    EXPECT_EQ(invite.recipientUserId(), 9);
    const auto accept = readBack(AcceptInviteRequest(1, 12, 7));
    EXPECT_EQ(accept.roomId(), 12);
    EXPECT_EQ(accept.senderUserId(), 7);
    const auto decline = readBack(DeclineInviteRequest(1, 12, 7));
    EXPECT_EQ(decline.senderUserId(), 7);
    const auto received = readBack(InviteReceivedEvent(12, 7));
    EXPECT_EQ(received.roomId(), 12);
    EXPECT_EQ(received.senderUserId(), 7);
    const auto accepted = readBack(InviteAcceptedEvent(12, 9));
    EXPECT_EQ(accepted.recipientUserId(), 9);
    const auto declined = readBack(InviteDeclinedEvent(12, 9));
    EXPECT_EQ(declined.roomId(), 12);
    EXPECT_EQ(declined.recipientUserId(), 9);
    // An event counts as neither a request nor a response.
    EXPECT_FALSE(declined.isRequest());
    EXPECT_FALSE(declined.isResponse());
    EXPECT_EQ(InviteReceivedEvent().senderUserId(), 0);
    // A default event is Null, with a sender id of 0.
    EXPECT_TRUE(InviteReceivedEvent().isNull());
}

TEST(RoomMessages, EveryClassRoundTrips)
{
    // Lists 43 numbers, the same as the count of classes in room_message_samples.h.
    const std::set<int> roomTypes = {92,  93,  96,  97,  180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 194,
                                     195, 210, 211, 225, 226, 227, 228, 241, 242, 248, 249, 250, 251, 252, 253,
                                     254, 255, 256, 364, 365, 366, 367, 368, 369, 370, 371, 372, 373};
    // std::set drops repeats, so this size check catches a number that was typed twice.
    ASSERT_EQ(roomTypes.size(), 43u);
    // Every listed type must come back from the round-trip check, with none missing and none
    // added.
    EXPECT_EQ(message_round_trip_check::checkRoundTrips(roomTypes), roomTypes);
}

} // namespace client_server_protocol::room_messages_test
