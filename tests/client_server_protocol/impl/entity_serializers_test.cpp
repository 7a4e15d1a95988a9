/*
 * Tests the entity serializers by writing sample records to ArgList byte forms and reading them
 * back, comparing the printed fieldsOf texts rather than the records themselves. Besides round
 * trips, it checks which element types each serializer writes and in what order. It also checks
 * the empty-bytes form of null records and empty containers, the fallbacks for out-of-range
 * enumeration values, and how the list readers treat damaged input. Several tests build an ArgList
 * by hand in the element order that ElementLists pins down, so a change to a serializer's element
 * order must be carried into those tests too.
 */
#include "client_server_protocol/impl/room_serializer.h"
#include "client_server_protocol/impl/server_health_serializer.h"
#include "client_server_protocol/impl/user_picture_serializer.h"
#include "client_server_protocol/impl/user_serializer.h"
#include "client_server_protocol/impl/user_session_info_serializer.h"
#include "client_server_protocol/impl/user_to_import_serializer.h"

#include "codec_test_records.h"
#include "log_capture.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <gtest/gtest.h>

#include <limits>

namespace entity_serializers_test {

using client_server_protocol::ServerHealthSerializer;
using client_server_protocol_impl::RoomSerializer;
using client_server_protocol_impl::UserPictureSerializer;
using client_server_protocol_impl::UserSerializer;
using client_server_protocol_impl::UserSessionInfoSerializer;
using client_server_protocol_impl::UserToImportSerializer;
using namespace codec_test_records;

std::string entityFields(const auto &record)
{
    // Converting to std::string lets a failed EXPECT_EQ print both texts in full.
    return fieldsOf(record).toStdString();
}

std::string entityListFields(const auto &records)
{
    return fieldsOfList(records).toStdString();
}

// Writes, reads back into a record that holds something else, and compares
// every member.
template<typename Serializer, typename Record>
void expectEntityRoundTrip(const Record &record, const Record &other)
{
    // Reading into a copy of other rather than a default record means a member the reader skips
    // keeps other's value and shows up in the comparison.
    Record read = other;
    // ASSERT_TRUE returns from this helper only, so one failed read does not stop the caller's
    // later cases. The record text is streamed to name the failing case.
    ASSERT_TRUE(Serializer::fromByteArray(Serializer::toByteArray(record), &read)) << entityFields(record);
    EXPECT_EQ(entityFields(read), entityFields(record));
}

TEST(EntitySerializers, RecordsRoundTrip)
{
    expectEntityRoundTrip<UserSerializer>(sampleUser(1), User());
    // An empty hash read over a non-empty one must replace it.
    expectEntityRoundTrip<UserSerializer>(sampleUser(2, QString()), sampleUser(5));
    expectEntityRoundTrip<RoomSerializer>(sampleRoom(3), Room());
    // An empty name and zero times read over a full room must replace every member.
    expectEntityRoundTrip<RoomSerializer>(Room(4, RoomType::Private, QString(), RoomProperties(), 0, 0), sampleRoom(1));
    expectEntityRoundTrip<UserPictureSerializer>(sampleUserPicture(), UserPicture());
    expectEntityRoundTrip<UserSessionInfoSerializer>(sampleUserSessionInfo(), UserSessionInfo());
    expectEntityRoundTrip<ServerHealthSerializer>(sampleHealth(), KestroServerHealth());
    expectEntityRoundTrip<UserToImportSerializer>(sampleUserToImport(), UserToImport());
    // An empty name, empty password and empty id sets read over the full sample must clear all of
    // them.
    expectEntityRoundTrip<UserToImportSerializer>(
            UserToImport(QString(), QString(), UserStatus::Active, false, UserProperties(), {}, {}),
            sampleUserToImport());
}

TEST(EntitySerializers, NullRecordsAreEmptyBytes)
{
    // Each null record writes no bytes at all. Health is left out because its null record writes
    // fifteen zero elements instead, as tested further down.
    EXPECT_TRUE(UserSerializer::toByteArray(User()).isEmpty());
    EXPECT_TRUE(RoomSerializer::toByteArray(Room()).isEmpty());
    EXPECT_TRUE(UserPictureSerializer::toByteArray(UserPicture()).isEmpty());
    EXPECT_TRUE(UserSessionInfoSerializer::toByteArray(UserSessionInfo()).isEmpty());
    EXPECT_TRUE(UserToImportSerializer::toByteArray(UserToImport()).isEmpty());

    LogCapture log;
    User user = sampleUser(1);
    Room room = sampleRoom(1);
    UserPicture picture = sampleUserPicture();
    UserSessionInfo info = sampleUserSessionInfo();
    UserToImport userToImport = sampleUserToImport();
    // Empty bytes read into a filled record succeed and reset it to the null record. The text
    // comparisons below check this through the null flag and every printed member.
    EXPECT_TRUE(UserSerializer::fromByteArray(QByteArray(), &user));
    EXPECT_TRUE(RoomSerializer::fromByteArray(QByteArray(), &room));
    EXPECT_TRUE(UserPictureSerializer::fromByteArray(QByteArray(), &picture));
    EXPECT_TRUE(UserSessionInfoSerializer::fromByteArray(QByteArray(), &info));
    EXPECT_TRUE(UserToImportSerializer::fromByteArray(QByteArray(), &userToImport));
    EXPECT_EQ(entityFields(user), entityFields(User()));
    EXPECT_EQ(entityFields(room), entityFields(Room()));
    EXPECT_EQ(entityFields(picture), entityFields(UserPicture()));
    EXPECT_EQ(entityFields(info), entityFields(UserSessionInfo()));
    EXPECT_EQ(entityFields(userToImport), entityFields(UserToImport()));
    // Reading empty bytes is not an error, so log.entries() must stay empty.
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST(EntitySerializers, ElementLists)
{
    struct Row
    {
        const char *name;
        QByteArray bytes;
        QStringList types;
    };
    const QString i64 = QStringLiteral("Int64");
    const QString ba = QStringLiteral("ByteArray");
    const QString str = QStringLiteral("String");
    // The user row fixes the String at index 2 as the hash and the Int8 at index 3 as the status,
    // which the hand-built lists further down rely on. The null health row must show the same
    // fifteen typed elements as the full one: 8 Int64, 3 Double and 4 Int32.
    const Row rows[] = {
        {"user", UserSerializer::toByteArray(sampleUser(1)),
         {i64, str, str, QStringLiteral("Int8"), QStringLiteral("Bool"), ba, i64, i64}},
        {"room", RoomSerializer::toByteArray(sampleRoom(1)), {i64, QStringLiteral("Int8"), str, ba, i64, i64}},
        {"picture", UserPictureSerializer::toByteArray(sampleUserPicture()), {i64, ba, ba, i64, i64}},
        {"session info", UserSessionInfoSerializer::toByteArray(sampleUserSessionInfo()),
         {ba, i64, QStringLiteral("UInt32"), QStringLiteral("Int8")}},
        {"user to import", UserToImportSerializer::toByteArray(sampleUserToImport()),
         {str, str, QStringLiteral("Int8"), QStringLiteral("Bool"), ba, QStringLiteral("Int64List"),
          QStringLiteral("Int64List")}},
        {"health", ServerHealthSerializer::toByteArray(sampleHealth()),
         repeated(i64, 8) + repeated(QStringLiteral("Double"), 3) + repeated(QStringLiteral("Int32"), 4)},
        {"null health", ServerHealthSerializer::toByteArray(KestroServerHealth()),
         repeated(i64, 8) + repeated(QStringLiteral("Double"), 3) + repeated(QStringLiteral("Int32"), 4)},
    };
    for (const Row &row : rows) {
        // The tags are joined with commas so a mismatch prints both sequences whole, with the row
        // name after them.
        EXPECT_EQ(elementTypes(row.bytes).join(QLatin1Char(',')).toStdString(),
                  row.types.join(QLatin1Char(',')).toStdString())
                << row.name;
    }
}

TEST(EntitySerializers, UnknownEnumerationValuesTakeTheirFallback)
{
    // The list follows the User element order. The Int8 9 at index 3 is outside the statuses, yet
    // the read succeeds and gives Suspended.
    ArgList userArgs;
    userArgs.appendInt64(1);
    userArgs.appendString(QStringLiteral("u"));
    userArgs.appendString(QString());
    userArgs.appendInt8(9);
    userArgs.appendBool(true);
    userArgs.appendByteArray(UserProperties().toByteArray());
    userArgs.appendInt64(0);
    userArgs.appendInt64(0);
    User user;
    ASSERT_TRUE(UserSerializer::fromByteArray(userArgs.toByteArray(), &user));
    EXPECT_EQ(user.status(), UserStatus::Suspended);
    EXPECT_TRUE(user.isAdmin());

    ArgList roomArgs;
    roomArgs.appendInt64(1);
    // Room type 5 reads as Private.
    roomArgs.appendInt8(5);
    roomArgs.appendString(QStringLiteral("r"));
    roomArgs.appendByteArray(RoomProperties().toByteArray());
    roomArgs.appendInt64(0);
    roomArgs.appendInt64(0);
    Room room;
    ASSERT_TRUE(RoomSerializer::fromByteArray(roomArgs.toByteArray(), &room));
    EXPECT_EQ(room.roomType(), RoomType::Private);

    ArgList infoArgs;
    infoArgs.appendByteArray(QByteArray(16, 'h'));
    infoArgs.appendInt64(1);
    infoArgs.appendUInt32(2);
    // Client type 9 reads as Unknown, while the UInt32 before it reads back unchanged as the IPv4
    // address.
    infoArgs.appendInt8(9);
    UserSessionInfo info;
    ASSERT_TRUE(UserSessionInfoSerializer::fromByteArray(infoArgs.toByteArray(), &info));
    EXPECT_EQ(info.clientType(), ClientType::Unknown);
    EXPECT_EQ(info.clientIpV4Address(), 2u);
}

TEST(UserSerializer, PasswordHashIsWrittenAsHeld)
{
    // Both the 40-character hash and an empty one must come out at element index 2 exactly as
    // held.
    for (const QString &hash : {QStringLiteral("5baa61e4c9b93f3f0682250b6cf8331b7ee68fd8"), QString()}) {
        ArgList args;
        ASSERT_TRUE(ArgList::fromByteArray(UserSerializer::toByteArray(sampleUser(1, hash)), &args));
        // The preset text makes a getString that succeeds without writing fail the comparison.
        QString written = QStringLiteral("unset");
        ASSERT_TRUE(args.getString(2, &written));
        EXPECT_EQ(written, hash);
    }
}

TEST(EntitySerializers, ContainersRoundTrip)
{
    // Users keep their order and their repeats.
    const QList<User> users{sampleUser(5), sampleUser(1), sampleUser(5, QString()), User()};
    QList<User> readUsers;
    // The null User at the end must come back as a null record, and the two users with id 5 must
    // both stay.
    ASSERT_TRUE(UserSerializer::fromByteArray(UserSerializer::toByteArray(users), &readUsers));
    EXPECT_EQ(entityListFields(readUsers), entityListFields(users));

    // A room set is sorted and keeps one room per id.
    const QByteArray roomBytes = listOf({RoomSerializer::toByteArray(sampleRoom(9)),
                                         RoomSerializer::toByteArray(sampleRoom(2)),
                                         RoomSerializer::toByteArray(sampleRoom(9))});
    RoomSet rooms;
    // Ids 9, 2 and 9 read as two rooms, 2 then 9.
    ASSERT_TRUE(RoomSerializer::fromByteArray(roomBytes, &rooms));
    ASSERT_EQ(rooms.size(), 2);
    EXPECT_EQ(entityListFields(rooms), entityListFields(QList<Room>{sampleRoom(2), sampleRoom(9)}));
    // Writing the set gives the same bytes as the hand-built list in id order.
    EXPECT_EQ(RoomSerializer::toByteArray(rooms), listOf({RoomSerializer::toByteArray(sampleRoom(2)),
                                                          RoomSerializer::toByteArray(sampleRoom(9))}));

    // Both entries with time 2 must survive, unlike the repeated room in the set.
    const UserSessionInfoList infos{sampleUserSessionInfo(2), sampleUserSessionInfo(1), sampleUserSessionInfo(2)};
    UserSessionInfoList readInfos;
    ASSERT_TRUE(UserSessionInfoSerializer::fromByteArray(UserSessionInfoSerializer::toByteArray(infos), &readInfos));
    EXPECT_EQ(entityListFields(readInfos), entityListFields(infos));

    // A null record between two others must keep its place.
    const QList<UserToImport> imports{sampleUserToImport(QStringLiteral("a")), UserToImport(),
                                      sampleUserToImport(QStringLiteral("b"))};
    QList<UserToImport> readImports;
    ASSERT_TRUE(UserToImportSerializer::fromByteArray(UserToImportSerializer::toByteArray(imports), &readImports));
    EXPECT_EQ(entityListFields(readImports), entityListFields(imports));

    // Empty containers and empty bytes map to each other.
    EXPECT_TRUE(UserSerializer::toByteArray(QList<User>()).isEmpty());
    EXPECT_TRUE(RoomSerializer::toByteArray(RoomSet()).isEmpty());
    EXPECT_TRUE(UserSessionInfoSerializer::toByteArray(UserSessionInfoList()).isEmpty());
    EXPECT_TRUE(UserToImportSerializer::toByteArray(QList<UserToImport>()).isEmpty());
    // Reading empty bytes must clear containers that still hold earlier results, such as the two
    // rooms read above.
    ASSERT_TRUE(UserSerializer::fromByteArray(QByteArray(), &readUsers));
    ASSERT_TRUE(RoomSerializer::fromByteArray(QByteArray(), &rooms));
    ASSERT_TRUE(UserSessionInfoSerializer::fromByteArray(QByteArray(), &readInfos));
    ASSERT_TRUE(UserToImportSerializer::fromByteArray(QByteArray(), &readImports));
    EXPECT_TRUE(readUsers.isEmpty());
    EXPECT_TRUE(rooms.isEmpty());
    EXPECT_TRUE(readInfos.isEmpty());
    EXPECT_TRUE(readImports.isEmpty());
}

TEST(ServerHealthSerializer, NullRecordWritesZerosThatReadAsNotNull)
{
    ArgList args;
    // Unlike the other null records, the null health record writes fifteen elements.
    ASSERT_TRUE(ArgList::fromByteArray(ServerHealthSerializer::toByteArray(KestroServerHealth()), &args));
    ASSERT_EQ(args.count(), 15);
    KestroServerHealth read;
    // The parsed list is encoded again before reading, so the read works from ArgList's own
    // output.
    ASSERT_TRUE(ServerHealthSerializer::fromByteArray(args.toByteArray(), &read));
    // The zeros read back as a record that is not null, so the null state does not survive the
    // trip.
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(entityFields(read), "null=0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");

    // These are the extremes for each field type: qint64 min and max, negative zero, 1e308, the
    // smallest denormal, and the qint32 limits in the Int32 fields. Any narrowing or rounding
    // would change the text.
    const KestroServerHealth extremes(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), 0, 0,
                                      0, 0, 0, 0, -0.0, 1e308, std::numeric_limits<double>::denorm_min(),
                                      std::numeric_limits<qint32>::min(), 0, 0, std::numeric_limits<qint32>::max());
    ASSERT_TRUE(ServerHealthSerializer::fromByteArray(ServerHealthSerializer::toByteArray(extremes), &read));
    EXPECT_EQ(entityFields(read), entityFields(extremes));
}

TEST(UserPictureSerializer, PropertiesElementContentIsIgnored)
{
    const UserPicture picture = sampleUserPicture();
    ArgList args;
    args.appendInt64(picture.userId());
    args.appendByteArray(picture.imageData());
    // The third element holds arbitrary bytes. The read still succeeds, and the printed fields,
    // which leave out properties, match the sample.
    args.appendByteArray(QByteArray("anything at all"));
    args.appendInt64(picture.createdUtcMillis());
    args.appendInt64(picture.lastModifiedUtcMillis());
    UserPicture read;
    ASSERT_TRUE(UserPictureSerializer::fromByteArray(args.toByteArray(), &read));
    EXPECT_EQ(entityFields(read), entityFields(picture));
}

TEST(UserToImportSerializer, RoomIdsAreSortedWithoutRepeats)
{
    ArgList args;
    // The list follows the UserToImport element order that ElementLists shows.
    args.appendString(QStringLiteral("linus"));
    args.appendString(QString());
    args.appendInt8(0);
    args.appendBool(false);
    // Empty properties bytes are accepted.
    args.appendByteArray(QByteArray());
    // Both id lists hold repeats out of order: {7, 3, 7} reads as "3,7" and {-1, -1} as "-1".
    args.appendInt64List({7, 3, 7});
    args.appendInt64List({-1, -1});
    UserToImport read;
    ASSERT_TRUE(UserToImportSerializer::fromByteArray(args.toByteArray(), &read));
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(idsText(read.roomIds()).toStdString(), "3,7");
    EXPECT_EQ(idsText(read.moderatedRoomIds()).toStdString(), "-1");
    // Status 0 reads as Active.
    EXPECT_EQ(read.status(), UserStatus::Active);
}

TEST(UserToImportSerializer, ListIsLenient)
{
    LogCapture log;
    QList<UserToImport> read{sampleUserToImport()};
    // Bytes that are no ArgList: an empty list and true.
    EXPECT_TRUE(UserToImportSerializer::fromByteArray(QByteArray("\x18\xff\xff\xff\x7f", 5), &read));
    EXPECT_TRUE(read.isEmpty());

    // A second element that is no ByteArray: the first record, then a null
    // record, and nothing after it.
    ArgList args;
    args.appendByteArray(UserToImportSerializer::toByteArray(sampleUserToImport()));
    // An Int32 sits where a record element belongs.
    args.appendInt32(5);
    args.appendByteArray(UserToImportSerializer::toByteArray(sampleUserToImport(QStringLiteral("later"))));
    ASSERT_TRUE(UserToImportSerializer::fromByteArray(args.toByteArray(), &read));
    // The record named "later" is not in the result, even though its element is a valid ByteArray.
    EXPECT_EQ(entityListFields(read), entityListFields(QList<UserToImport>{sampleUserToImport(), UserToImport()}));
    EXPECT_TRUE(log.entries().isEmpty());

    // A ByteArray element that does not decode fails the list.
    read = {sampleUserToImport(QStringLiteral("kept"))};
    // A single byte that does not decode as a UserToImport.
    EXPECT_FALSE(UserToImportSerializer::fromByteArray(listOf({QByteArray("\x01", 1)}), &read));
    // After the failure, read keeps its previous content rather than holding a partial list.
    EXPECT_EQ(entityListFields(read), entityListFields(QList<UserToImport>{sampleUserToImport(QStringLiteral("kept"))}));
    // Neither the lenient cases nor the failure leave any log entries.
    EXPECT_TRUE(log.entries().isEmpty());
}

} // namespace entity_serializers_test
