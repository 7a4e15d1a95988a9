/*
 * Tests the 24-field room permission set, some of whose fields come in main-thread and discussion
 * pairs. Fields are handled as a States array in constructor order. statesOf reads them back
 * through the ArgMap byte form, where index i sits under key i + 1, so every state check also
 * exercises serialization. The tests cover constructor order and accessors, the exact bytes and
 * round trip, lenient and failing reads, the numeric debug text, and merging a
 * RoomPermissionsLayers stack that contains a restrictive layer.
 */
#include "persistent_data_entities/permissions/room_permissions.h"
#include "persistent_data_entities/permissions/room_permissions_layers.h"
#include "qtaux/qtaux_core/serialization/arg_map.h"

#include "log_capture.h"
#include "permission_shorthands.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using States = std::array<PermissionState, 24>;

// The states in key order, read through the byte form (whose exact layout is
// checked separately).
States statesOf(const RoomPermissions &permissions)
{
    // Every key from 1 to 24 must be present as an Int8. A missing or differently typed key fails
    // the expectation and leaves that entry at -1.
    ArgMap map;
    EXPECT_TRUE(ArgMap::fromByteArray(permissions.toByteArray(), &map));
    States states;
    for (int key = 1; key <= 24; ++key) {
        qint8 value = -1;
        EXPECT_TRUE(map.getInt8(static_cast<qint16>(key), &value)) << key;
        states[key - 1] = PermissionState(value);
    }
    return states;
}

RoomPermissions fromStates(const States &s)
{
    // Array index i becomes constructor argument i, which is stored under key i + 1.
    return RoomPermissions(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11], s[12], s[13],
                           s[14], s[15], s[16], s[17], s[18], s[19], s[20], s[21], s[22], s[23]);
}

States filled(PermissionState state)
{
    States states;
    states.fill(state);
    return states;
}

States mixed()
{
    // Cycles Denied, Granted, Inherited through the fields, so index i holds state i % 3.
    States states;
    for (int i = 0; i < 24; ++i) {
        states[i] = PermissionState::fromInt(i % 3);
    }
    return states;
}

TEST(RoomPermissions, ConstructorTakesStatesInFieldOrder)
{
    States s = filled(I);
    // Index 0 is the main-thread text-message field, index 7 the discussion file-sending field and
    // index 23 meeting creation. Index 22, issue creation, stays Inherited.
    s[0] = D;
    s[7] = G;
    s[23] = D;
    const RoomPermissions p = fromStates(s);
    EXPECT_EQ(p.canSendTextMessagesInMainThread(), D);
    EXPECT_EQ(p.canSendFilesIntoRoomInDiscussion(), G);
    EXPECT_EQ(p.canCreateMeetings(), D);
    EXPECT_EQ(p.canCreateIssues(), I);
    EXPECT_EQ(statesOf(p), s);
    EXPECT_EQ(statesOf(RoomPermissions()), filled(I));
    EXPECT_EQ(statesOf(RoomPermissions::allGranted()), filled(G));
    EXPECT_EQ(statesOf(RoomPermissions::allDenied()), filled(D));
}

TEST(RoomPermissions, PlaceAccessors)
{
    RoomPermissions p;
    p.setCanSendTextMessagesInMainThread(G);
    p.setCanSendTextMessagesInDiscussion(D);
    p.setCanEditOrDeleteOwnTextMessagesInMainThread(D);
    p.setCanEditOrDeleteOwnTextMessagesInDiscussion(G);
    p.setCanAttachOrDeleteFilesInOwnTextMessagesInMainThread(G);
    p.setCanAttachOrDeleteFilesInOwnTextMessagesInDiscussion(I);
    p.setCanSendFilesIntoRoomInMainThread(I);
    p.setCanSendFilesIntoRoomInDiscussion(D);
    // The bool picks the place: false reads the main-thread field and true the discussion field,
    // matching the eight setters above pair by pair.
    EXPECT_EQ(p.canSendTextMessages(false), G);
    EXPECT_EQ(p.canSendTextMessages(true), D);
    EXPECT_EQ(p.canEditOrDeleteOwnTextMessages(false), D);
    EXPECT_EQ(p.canEditOrDeleteOwnTextMessages(true), G);
    EXPECT_EQ(p.canAttachOrDeleteFilesInOwnTextMessages(false), G);
    EXPECT_EQ(p.canAttachOrDeleteFilesInOwnTextMessages(true), I);
    EXPECT_EQ(p.canSendFilesIntoRoom(false), I);
    EXPECT_EQ(p.canSendFilesIntoRoom(true), D);
}

TEST(RoomPermissions, ByteForm)
{
    QByteArray expected;
    // Each key from 1 to 24 adds one 10-byte entry, giving 24 × 10 = 240 bytes in key order.
    for (char key = 1; key <= 24; ++key) {
        expected += QByteArray::fromHex("04") + key + QByteArray::fromHex("0018020000000201");
    }
    const QByteArray bytes = RoomPermissions::allGranted().toByteArray();
    EXPECT_EQ(bytes.size(), 240);
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    // Every field, in every state, survives the round trip.
    for (int shift = 0; shift < 3; ++shift) {
        States s;
        for (int i = 0; i < 24; ++i) {
            // Each shift moves the cycle by one, so over the three passes every field holds each
            // of the three states.
            s[i] = PermissionState::fromInt((i + shift) % 3);
        }
        // The target starts all Granted, so a field left unwritten would show up.
        RoomPermissions read = RoomPermissions::allGranted();
        EXPECT_TRUE(RoomPermissions::fromByteArray(fromStates(s).toByteArray(), &read));
        EXPECT_EQ(statesOf(read), s);
        EXPECT_EQ(statesOf(RoomPermissions::fromByteArray(fromStates(s).toByteArray())), s);
    }
}

TEST(RoomPermissions, ReadingDefaultsAndFailures)
{
    LogCapture log;
    RoomPermissions target = RoomPermissions::allGranted();
    // Empty bytes read successfully as all Inherited, with no log output.
    EXPECT_TRUE(RoomPermissions::fromByteArray(QByteArray(), &target));
    EXPECT_EQ(statesOf(target), filled(I));
    EXPECT_TRUE(log.messages().isEmpty());

    ArgMap partial;
    // Only key 3 (index 2) and key 24 (index 23) hold usable Int8 values. The Bool at key 5 and
    // the unknown key 25 are skipped, so the rest stay Inherited.
    partial.setInt8(3, 0);
    partial.setInt8(24, 1);
    partial.setBool(5, true);  // another element type
    partial.setInt8(25, 0);    // unknown key
    States expected = filled(I);
    expected[2] = D;
    expected[23] = G;
    EXPECT_EQ(statesOf(RoomPermissions::fromByteArray(partial.toByteArray())), expected);

    target = RoomPermissions::allGranted();
    // A single zero byte is not a readable map: false is returned, the target keeps its
    // all-granted values and a critical message is logged.
    EXPECT_FALSE(RoomPermissions::fromByteArray(QByteArray("\x00", 1), &target));
    EXPECT_EQ(statesOf(target), filled(G));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("ArgMap::fromByteArray failed")));
    EXPECT_EQ(statesOf(RoomPermissions::fromByteArray(QByteArray("\x00", 1))), filled(I));
}

TEST(RoomPermissions, ToStringPrintsNumbers)
{
    // With mixed(), the first three fields print 0, 1 and 2, and so do the last three, since 21,
    // 22 and 23 leave remainders 0, 1 and 2.
    const QString text = fromStates(mixed()).toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("RoomPermissions[m_canSendTextMessagesInMainThread=0, "
                                               "m_canSendTextMessagesInDiscussion=1, "
                                               "m_canEditOrDeleteOwnTextMessagesInMainThread=2, ")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("m_uiCanSeeRoomSidebar=0, m_canCreateIssues=1, m_canCreateMeetings=2]")))
        << text.toStdString();
    // There is exactly one equals sign per field and no state names, since this text prints states
    // as numbers.
    EXPECT_EQ(text.count(QLatin1Char('=')), 24);
    EXPECT_FALSE(text.contains(QStringLiteral("Granted")));
}

// The effective room stack: basic set (plain), the room's own set
// (restrictive) and the member's personal set (plain). Each case sits in its
// own field of one merge, so the fields are also shown to resolve apart.
TEST(RoomPermissions, MergedThreeLayerStack)
{
    struct Case
    {
        const char *name;
        PermissionState basic;
        PermissionState room;
        PermissionState personal;
        PermissionState expected;
    };
    // A Grant in the restrictive room layer is stored as Inherited. A personal Grant above it is
    // dropped when the basic layer is Denied. Example: G, D, G gives Granted because the base
    // under the room deny is Granted, while D, D, G gives Denied.
    const Case cases[] = {
        {"restrictive grant counts as inherited", G, G, I, G},
        {"personal grant overrides a room deny over a granted base", G, D, G, G},
        {"personal grant cannot lift a denied base", D, I, G, D},
        {"denied base stays", D, I, I, D},
        {"room deny", G, D, I, D},
        {"personal deny", G, I, D, D},
        {"room grant cannot lift a denied base", D, G, I, D},
        {"room grant over inherited base stays inherited", I, G, I, I},
        {"personal grant over inherited base", I, I, G, G},
        {"personal grant over room deny over denied base", D, D, G, D},
        {"all granted", G, G, G, G},
        {"all inherited", I, I, I, I},
        {"all denied", D, D, D, D},
        {"personal deny over inherited", I, I, D, D},
    };
    // Each case fills one field across the three layers, and fields after the last case stay
    // Inherited in every layer.
    States basic = filled(I), room = filled(I), personal = filled(I), expected = filled(I);
    int field = 0;
    for (const Case &c : cases) {
        basic[field] = c.basic;
        room[field] = c.room;
        personal[field] = c.personal;
        expected[field] = c.expected;
        ++field;
    }
    RoomPermissionsLayers layers;
    // Order matters: basic set at the bottom, then the restrictive room set, then the personal set
    // on top.
    layers.append(fromStates(basic), false);
    layers.append(fromStates(room), true);
    layers.append(fromStates(personal), false);
    const States merged = statesOf(RoomPermissions::merged(layers));
    for (int i = 0; i < field; ++i) {
        EXPECT_EQ(merged[i], expected[i]) << cases[i].name;
    }
    // The ten fields with no case must merge to Inherited.
    for (int i = field; i < 24; ++i) {
        EXPECT_EQ(merged[i], I) << i;
    }
}

TEST(RoomPermissions, MergedOtherStacks)
{
    // An empty stack merges to all Inherited.
    EXPECT_EQ(statesOf(RoomPermissions::merged(RoomPermissionsLayers())), filled(I));

    // A stored basic set over the built-in all-granted set: every Inherited
    // becomes Granted.
    RoomPermissionsLayers basic;
    // With plain layers only, the stored set's Denied and Granted win, and its Inherited lets the
    // all-granted layer below show through.
    basic.append(RoomPermissions::allGranted(), false);
    basic.append(fromStates(mixed()), false);
    States expected = mixed();
    for (PermissionState &state : expected) {
        if (state == I) {
            state = G;
        }
    }
    EXPECT_EQ(statesOf(RoomPermissions::merged(basic)), expected);

    // A restrictive set can deny but not grant.
    RoomPermissionsLayers restricted;
    restricted.append(RoomPermissions::allDenied(), false);
    // The restrictive layer's Grants are stored as Inherited, so the Denied base wins in every
    // field.
    restricted.append(RoomPermissions::allGranted(), true);
    EXPECT_EQ(statesOf(RoomPermissions::merged(restricted)), filled(D));
}

} // namespace
