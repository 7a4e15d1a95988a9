/*
 * Tests the seven-field global permission set: its default and all-granted or all-denied
 * constants, its accessors, its byte form, and reading from current, empty, legacy and broken
 * bytes. Reading has two overloads. One writes into a target and returns whether the bytes were
 * readable, leaving the target untouched on failure. The other returns the result and falls back
 * to all Inherited. LogCapture records log output during a test, so checks can require a critical
 * message or none.
 */
#include "persistent_data_entities/permissions/global_permissions.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_map.h"

#include "log_capture.h"
#include "permission_shorthands.h"

#include <gtest/gtest.h>

namespace {

// The default-constructed set, every field Inherited; it is also what the value-returning reader
// gives for empty or unreadable bytes.
const GlobalPermissions kAllInherited;

TEST(GlobalPermissions, DefaultAndConstants)
{
    EXPECT_EQ(kAllInherited, GlobalPermissions(I, I, I, I, I, I, I));
    EXPECT_EQ(GlobalPermissions::allGranted(), GlobalPermissions(G, G, G, G, G, G, G));
    EXPECT_EQ(GlobalPermissions::allDenied(), GlobalPermissions(D, D, D, D, D, D, D));
    EXPECT_FALSE(GlobalPermissions::allGranted() == GlobalPermissions::allDenied());

    // Mixed states pin the constructor's argument order against the seven accessors.
    const GlobalPermissions p(D, G, I, D, G, I, D);
    EXPECT_EQ(p.canCreatePrivateRoom(), D);
    EXPECT_EQ(p.canCreatePublicRoom(), G);
    EXPECT_EQ(p.canSeeOtherUsersPropertiesPersonalDetails(), I);
    EXPECT_EQ(p.canChangePassword(), D);
    EXPECT_EQ(p.uiCanSeeTaskBoard(), G);
    EXPECT_EQ(p.uiCanSeeMeetingBoard(), I);
    EXPECT_EQ(p.canRenewWebApiAccessToken(), D);
}

TEST(GlobalPermissions, AllGrantedBytes)
{
    QByteArray expected;
    // Each key from 1 to 7 adds one 10-byte entry: a fixed first byte, the key itself and eight
    // fixed bytes. That gives 7 × 10 = 70 bytes in key order.
    for (char key = 1; key <= 7; ++key) {
        expected += QByteArray::fromHex("04") + key + QByteArray::fromHex("0018020000000201");
    }
    const QByteArray bytes = GlobalPermissions::allGranted().toByteArray();
    EXPECT_EQ(bytes.size(), 70);
    EXPECT_EQ(bytes.toHex(), expected.toHex());
}

TEST(GlobalPermissions, RoundTrip)
{
    const GlobalPermissions p(D, G, I, G, D, I, G);
    // The target starts as all Denied, so a reader that left it unchanged would fail the next
    // check.
    GlobalPermissions read = GlobalPermissions::allDenied();
    EXPECT_TRUE(GlobalPermissions::fromByteArray(p.toByteArray(), &read));
    EXPECT_EQ(read, p);
    EXPECT_EQ(GlobalPermissions::fromByteArray(p.toByteArray()), p);
}

TEST(GlobalPermissions, EmptyBytesReadAsAllInherited)
{
    LogCapture log;
    GlobalPermissions read = GlobalPermissions::allGranted();
    // Empty bytes count as a readable, empty map: true is returned, every field becomes Inherited
    // and nothing is logged.
    EXPECT_TRUE(GlobalPermissions::fromByteArray(QByteArray(), &read));
    EXPECT_EQ(read, kAllInherited);
    EXPECT_EQ(GlobalPermissions::fromByteArray(QByteArray()), kAllInherited);
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(GlobalPermissions, LegacyForm)
{
    // The legacy form is an ArgList whose two leading Bools set the first two fields, true as
    // Granted and false as Denied. The other five fields come out Granted.
    ArgList legacy;
    legacy.appendBool(true);
    legacy.appendBool(false);
    const GlobalPermissions expected(G, D, G, G, G, G, G);

    GlobalPermissions read;
    EXPECT_TRUE(GlobalPermissions::fromLegacyByteArray(legacy.toByteArray(), &read));
    EXPECT_EQ(read, expected);
    // The general reader falls back to the legacy form when the bytes are not in the current form.
    EXPECT_EQ(GlobalPermissions::fromByteArray(legacy.toByteArray()), expected);

    // Elements after the two Bools are ignored.
    legacy.appendString(QStringLiteral("more"));
    EXPECT_EQ(GlobalPermissions::fromByteArray(legacy.toByteArray()), expected);

    // The current form is never taken for the legacy one.
    GlobalPermissions untouched = GlobalPermissions::allDenied();
    EXPECT_FALSE(GlobalPermissions::fromLegacyByteArray(GlobalPermissions::allGranted().toByteArray(), &untouched));
    EXPECT_EQ(untouched, GlobalPermissions::allDenied());

    ArgList oneBool;
    oneBool.appendBool(true);
    // One Bool is too short for the legacy form, so the read fails and the target keeps its
    // previous value.
    EXPECT_FALSE(GlobalPermissions::fromLegacyByteArray(oneBool.toByteArray(), &untouched));
    EXPECT_EQ(untouched, GlobalPermissions::allDenied());
}

TEST(GlobalPermissions, UnreadableBytes)
{
    // A single Bool is a valid ArgList, but neither legacy form nor an ArgMap.
    ArgList oneBool;
    oneBool.appendBool(true);
    // Three inputs that must fail both the ArgMap reading and the legacy reading: two short byte
    // strings and a valid one-element ArgList.
    const QByteArray cases[] = {QByteArray("\xff\x01", 2), oneBool.toByteArray(), QByteArray("\x04\x01", 2)};
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(bytes.toHex().constData());
        LogCapture log;
        GlobalPermissions target = GlobalPermissions::allGranted();
        // On failure the target keeps its all-granted value and a critical message is logged,
        // while the value-returning overload gives all Inherited.
        EXPECT_FALSE(GlobalPermissions::fromByteArray(bytes, &target));
        EXPECT_EQ(target, GlobalPermissions::allGranted());
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("ArgMap::fromByteArray failed")));
        EXPECT_EQ(GlobalPermissions::fromByteArray(bytes), kAllInherited);
    }
}

TEST(GlobalPermissions, KeysThatCannotBeReadGiveInherited)
{
    // Only key 1 (Denied) and key 2 (Granted) hold usable Int8 values, and keys 3 and 7 are
    // absent. Every other entry leaves its field Inherited, so the result is D, G and five I.
    ArgMap map;
    map.setInt8(1, 0);
    map.setInt8(4, 7);                        // outside the enumeration
    map.setInt32(5, 1);                       // another element type
    map.setString(6, QStringLiteral("x"));    // another element type
    map.setInt8(8, 0);                        // unknown key
    map.setInt8(-1, 0);                       // unknown key
    map.setInt8(2, 1);
    LogCapture log;
    const GlobalPermissions read = GlobalPermissions::fromByteArray(map.toByteArray());
    EXPECT_EQ(read, GlobalPermissions(D, G, I, I, I, I, I));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected intValue: 7")));
    // Only the out-of-range Int8 is logged. Wrong element types and unknown keys are skipped
    // silently, so exactly one message mentions Unexpected.
    EXPECT_EQ(log.count(QStringLiteral("Unexpected")), 1);
}

TEST(GlobalPermissions, ToStringPrintsNames)
{
    // Unlike RoomPermissions, this debug text prints each state by name.
    EXPECT_EQ(GlobalPermissions(D, G, I, D, G, I, D).toString(),
              QStringLiteral("GlobalPermissions[m_canCreatePrivateRoom.name()=Denied, "
                             "m_canCreatePublicRoom.name()=Granted, "
                             "m_canSeeOtherUsersPropertiesPersonalDetails.name()=Inherited, "
                             "m_canChangePassword.name()=Denied, m_uiCanSeeTaskBoard.name()=Granted, "
                             "m_uiCanSeeMeetingBoard.name()=Inherited, "
                             "m_canRenewWebApiAccessToken.name()=Denied]"));
}

TEST(GlobalPermissions, Merged)
{
    struct Case
    {
        const char *name;
        QList<GlobalPermissions> layers;
        GlobalPermissions expected;
    };
    const Case cases[] = {
        {"empty", {}, kAllInherited},
        {"one layer", {GlobalPermissions(D, G, I, D, G, I, D)}, GlobalPermissions(D, G, I, D, G, I, D)},
        {"stored set over all granted",
         {GlobalPermissions::allGranted(), GlobalPermissions(I, I, I, D, I, I, I)},
         GlobalPermissions(G, G, G, D, G, G, G)},
        {"topmost decision per field",
         {GlobalPermissions(D, D, D, G, G, G, I), GlobalPermissions(G, I, D, D, I, G, I),
          GlobalPermissions(I, I, G, I, I, D, I)},
         GlobalPermissions(G, D, G, D, G, D, I)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GlobalPermissions::merged(c.layers), c.expected);
    }
}

} // namespace
