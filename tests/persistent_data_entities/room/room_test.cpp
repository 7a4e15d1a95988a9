/*
 * Checks the room value types. It covers the RoomType enum's int and name conversions, the
 * byte-blob form of RoomProperties and UserToRoomRelationProperties, and the null state and debug
 * text of Room and UserToRoomRelation. The blobs are ArgMap byte arrays written by toByteArray and
 * read by fromByteArray. Reading fills missing or mistyped keys with defaults, and an unreadable
 * blob yields the default properties without logging. LogCapture collects the Qt log messages of a
 * scope, so a test can assert that a conversion logged a critical line or stayed silent. D and G
 * are permission values from the permission shorthands header; the tests set them and expect them
 * back.
 */
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "qtaux/qtaux_core/serialization/arg_map.h"

#include "log_capture.h"
#include "permission_shorthands.h"

#include <gtest/gtest.h>

namespace {

TEST(RoomType, FromIntAndName)
{
    // The capture starts before the valid conversions, so they can be checked to log nothing.
    LogCapture log;
    EXPECT_EQ(RoomType::fromInt(0), RoomType::Private);
    EXPECT_EQ(RoomType::fromInt(1), RoomType::Public);
    EXPECT_EQ(RoomType(RoomType::Private).name(), QStringLiteral("Private"));
    EXPECT_EQ(RoomType(RoomType::Public).name(), QStringLiteral("Public"));
    EXPECT_TRUE(log.messages().isEmpty());

    // An unknown int falls back to Private and logs a critical message naming the value.
    EXPECT_EQ(RoomType::fromInt(7), RoomType::Private);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected value: 7")));
    // A RoomType that holds 2 directly has no name, so name() returns the number as text and logs
    // a critical line.
    EXPECT_EQ(RoomType(qint8(2)).name(), QStringLiteral("2"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected m_value: 2")));
}

TEST(RoomProperties, DefaultsAndRoundTrip)
{
    // Defaults: no auto-add, no self-add, self-removal allowed, and permissions equal to a default
    // RoomPermissions.
    const RoomProperties defaults;
    EXPECT_FALSE(defaults.autoAddNewUsersToThisRoom());
    EXPECT_FALSE(defaults.canUserSelfAddToThisRoom());
    EXPECT_TRUE(defaults.canUserSelfRemoveFromThisRoom());
    EXPECT_EQ(defaults.specificRoomPermissions().toByteArray(), RoomPermissions().toByteArray());

    // Comparing both toString and the bytes checks that the reader restores every field, not only
    // those with getters checked here.
    const RoomProperties readDefaults = RoomProperties::fromByteArray(defaults.toByteArray());
    EXPECT_EQ(readDefaults.toString(), defaults.toString());
    EXPECT_EQ(readDefaults.toByteArray(), defaults.toByteArray());

    RoomProperties p;
    RoomPermissions specific;
    // Two permissions are set so that the nested permission blob is checked to survive the round
    // trip.
    specific.setCanShareScreen(D);
    specific.setCanCreateIssues(G);
    p.setSpecificRoomPermissions(specific);
    p.setAutoAddNewUsersToThisRoom(true);
    p.setCanUserSelfAddToThisRoom(true);
    p.setCanUserSelfRemoveFromThisRoom(false);
    const RoomProperties read = RoomProperties::fromByteArray(p.toByteArray());
    EXPECT_TRUE(read.autoAddNewUsersToThisRoom());
    EXPECT_TRUE(read.canUserSelfAddToThisRoom());
    EXPECT_FALSE(read.canUserSelfRemoveFromThisRoom());
    EXPECT_EQ(read.specificRoomPermissions().canShareScreen(), D);
    EXPECT_EQ(read.specificRoomPermissions().canCreateIssues(), G);
    EXPECT_EQ(read.toByteArray(), p.toByteArray());
}

// A blob with only some keys, or with keys of the wrong element type, is read key by key: usable
// keys are taken, the rest keep their defaults, and nothing is logged.
TEST(RoomProperties, PartialAndUnreadableBlobs)
{
    ArgMap onlyAutoAdd;
    // Key 2 holds the auto-add flag, as ByteFormKeys confirms, so this blob should change only
    // that field.
    onlyAutoAdd.setBool(2, true);
    ArgMap wrongTypes;
    // Key 2 as Int8 and key 4 as String are not Bools, and key 1 as a Bool is not the permissions
    // ByteArray, so every field stays at its default.
    wrongTypes.setInt8(2, 1);
    wrongTypes.setString(4, QStringLiteral("false"));
    wrongTypes.setBool(1, true);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool autoAdd;
    };
    // In every case, every field other than auto-add must keep its default, including bytes that
    // are not an ArgMap at all and an empty array.
    const Case cases[] = {
        {"only key 2", onlyAutoAdd.toByteArray(), true},
        {"wrong element types", wrongTypes.toByteArray(), false},
        {"not an ArgMap", QByteArray("\x06\x01", 2), false},
        {"empty", QByteArray(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const RoomProperties p = RoomProperties::fromByteArray(c.bytes);
        EXPECT_EQ(p.autoAddNewUsersToThisRoom(), c.autoAdd);
        EXPECT_FALSE(p.canUserSelfAddToThisRoom());
        EXPECT_TRUE(p.canUserSelfRemoveFromThisRoom());
        EXPECT_EQ(p.specificRoomPermissions().toByteArray(), RoomPermissions().toByteArray());
        // Unlike RoomType, this reader logs nothing for bad input.
        EXPECT_TRUE(log.messages().isEmpty());
    }
}

// Fixes the stored layout: key 1 is the permissions ByteArray, 240 bytes long, and keys 2 to 4 are
// the three flags as Bools.
TEST(RoomProperties, ByteFormKeys)
{
    RoomProperties p;
    p.setCanUserSelfAddToThisRoom(true);
    ArgMap map;
    ASSERT_TRUE(ArgMap::fromByteArray(p.toByteArray(), &map));
    QByteArray permissions;
    EXPECT_TRUE(map.getByteArray(1, &permissions));
    EXPECT_EQ(permissions.size(), 240);
    // int8Value returns the fallback 9 because key 2 is stored as a Bool, so the typed getters do
    // not convert between element types.
    EXPECT_EQ(map.int8Value(2, 9), 9); // a Bool, not an Int8
    bool value = true;
    // Key 2 is auto-add, false by default; key 3 is self-add, set true above; key 4 is
    // self-removal, true by default.
    EXPECT_TRUE(map.getBool(2, &value));
    EXPECT_FALSE(value);
    EXPECT_TRUE(map.getBool(3, &value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(map.getBool(4, &value));
    EXPECT_TRUE(value);
}

TEST(UserToRoomRelationProperties, RoundTripAndDefaults)
{
    const UserToRoomRelationProperties defaults;
    const UserToRoomRelationProperties readDefaults = UserToRoomRelationProperties::fromByteArray(defaults.toByteArray());
    EXPECT_EQ(readDefaults.toString(), defaults.toString());
    EXPECT_FALSE(readDefaults.isModerator());
    EXPECT_FALSE(readDefaults.isArchived());
    EXPECT_FALSE(readDefaults.isPinned());
    EXPECT_FALSE(readDefaults.isNotificationsMuted());

    UserToRoomRelationProperties p;
    p.setIsModerator(true);
    p.setIsPinned(true);
    RoomPermissions personal;
    personal.setCanSendNudge(D);
    p.setPersonalRoomPermissions(personal);
    const UserToRoomRelationProperties read = UserToRoomRelationProperties::fromByteArray(p.toByteArray());
    EXPECT_TRUE(read.isModerator());
    EXPECT_FALSE(read.isArchived());
    EXPECT_TRUE(read.isPinned());
    EXPECT_FALSE(read.isNotificationsMuted());
    EXPECT_EQ(read.personalRoomPermissions().canSendNudge(), D);
    EXPECT_EQ(read.toByteArray(), p.toByteArray());

    LogCapture log;
    // These bytes are not a readable blob; the result equals the defaults and nothing is logged.
    const UserToRoomRelationProperties junk = UserToRoomRelationProperties::fromByteArray(QByteArray("\x18\xff\xff\xff\xff", 5));
    EXPECT_EQ(junk.toString(), defaults.toString());
    EXPECT_TRUE(log.messages().isEmpty());

    ArgMap onlyMuted;
    // Key 4 here is the notifications-muted flag, so key numbers belong to each type and are not
    // shared with RoomProperties, where key 4 is self-removal.
    onlyMuted.setBool(4, true);
    EXPECT_TRUE(UserToRoomRelationProperties::fromByteArray(onlyMuted.toByteArray()).isNotificationsMuted());
}

TEST(Room, NullAndText)
{
    // A default-constructed Room is null, with zero id, Private type, empty name and zero creation
    // time.
    const Room null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.roomId(), 0);
    EXPECT_EQ(null.roomType(), RoomType::Private);
    EXPECT_TRUE(null.roomName().isEmpty());
    EXPECT_EQ(null.createdUtcMillis(), 0);
    EXPECT_EQ(null.toString(), QStringLiteral("Room[Null]"));

    RoomProperties properties;
    properties.setAutoAddNewUsersToThisRoom(true);
    const Room room(12, RoomType::Public, QStringLiteral("General"), properties, 1000, 2000);
    EXPECT_FALSE(room.isNull());
    // Members print in declaration order under their member names, and the type prints through its
    // name().
    EXPECT_EQ(room.toString(), QStringLiteral("Room[m_roomId=12, m_roomType.name()=Public, m_roomName=General, "
                                              "m_properties=")
                                   + properties.toString()
                                   + QStringLiteral(", m_createdUtcMillis=1000, m_lastModifiedUtcMillis=2000]"));
    EXPECT_TRUE(properties.toString().startsWith(QStringLiteral("RoomProperties[m_specificRoomPermissions=RoomPermissions[")));
    // Only the start and end of the properties text are checked, so the full list of permission
    // fields in between need not be written out.
    EXPECT_TRUE(properties.toString().endsWith(QStringLiteral("m_canCreateMeetings=2], m_autoAddNewUsersToThisRoom=true, "
                                                              "m_canUserSelfAddToThisRoom=false, "
                                                              "m_canUserSelfRemoveFromThisRoom=true]")));
}

TEST(UserToRoomRelation, NullAndText)
{
    const UserToRoomRelation null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.userId(), 0);
    EXPECT_EQ(null.roomId(), 0);
    const UserToRoomRelation relation(3, 4, UserToRoomRelationProperties());
    EXPECT_FALSE(relation.isNull());

    UserToRoomRelationProperties p;
    p.setIsArchived(true);
    // Only isArchived was set; the other flags print false and the permissions print as a default
    // RoomPermissions.
    EXPECT_EQ(p.toString(), QStringLiteral("UserToRoomRelationProperties[m_isModerator=false, m_isArchived=true, "
                                           "m_isPinned=false, m_isNotificationsMuted=false, "
                                           "m_personalRoomPermissions=")
                                + RoomPermissions().toString() + QLatin1Char(']'));
}

} // namespace
