#include "message_round_trip_check.h"
#include "message_row_check.h"
#include "permission_option_message_samples.h"
#include "protocol_test_printers.h"

#include "qtaux/qtaux_core/serialization/arg_map.h"

#include <gtest/gtest.h>

#include <memory>

namespace client_server_protocol::permission_layer_messages_test {

using message_row_check::argsOf;
using message_row_check::readerOf;
using message_row_check::Row;

const QString kNoError = QStringLiteral("ResponseError[m_errorCode.name()=NoError, m_errorText=]");

GlobalPermissions everyGlobal(PermissionState state)
{
    return GlobalPermissions(state, state, state, state, state, state, state);
}

QByteArray mapBytes(std::initializer_list<std::pair<qint16, qint8>> entries)
{
    ArgMap map;
    for (const auto &entry : entries)
        map.setInt8(entry.first, entry.second);
    return map.toByteArray();
}

TEST(PermissionLayerMessages, ReadingRules)
{
    // Key 3 alone: that state set, the rest Inherited, written back with all keys.
    GlobalPermissions key3Global;
    key3Global.setCanSeeOtherUsersPropertiesPersonalDetails(PermissionState::Denied);
    RoomPermissions key3Room;
    ASSERT_TRUE(RoomPermissions::fromByteArray(mapBytes({{3, PermissionState::Granted}}), &key3Room));
    ASSERT_NE(key3Room.toByteArray(), RoomPermissions().toByteArray());
    ArgList legacy;
    legacy.appendBool(true);
    legacy.appendBool(false);
    GlobalPermissions fromLegacy = everyGlobal(PermissionState::Granted);
    fromLegacy.setCanCreatePublicRoom(PermissionState::Denied);
    ArgList oddList;
    oddList.appendInt16(3);
    const QByteArray roomBytes = permission_option_message_samples::sampleRoomPermissions().toByteArray();
    const QString roomText = permission_option_message_samples::sampleRoomPermissions().toString();
    const Row rows[] = {
        // The basic-layer responses, by index, without an error element.
        {"global layer empty", readerOf<BasicGlobalPermissionsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("BasicGlobalPermissionsResponse[m_requestId=5, m_error=%1, m_basicGlobalPermissions=%2]")
             .arg(kNoError, GlobalPermissions().toString()),
         nullptr, argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(GlobalPermissions().toByteArray()); })},
        {"global layer of key 3", readerOf<BasicGlobalPermissionsResponse>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendByteArray(mapBytes({{3, PermissionState::Denied}}));
         }),
         false,
         QStringLiteral("BasicGlobalPermissionsResponse[m_requestId=5, m_error=%1, m_basicGlobalPermissions=%2]")
             .arg(kNoError, key3Global.toString()),
         nullptr, argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(key3Global.toByteArray()); })},
        {"global layer in the older form", readerOf<BasicGlobalPermissionsResponse>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(legacy.toByteArray()); }), false,
         QStringLiteral("BasicGlobalPermissionsResponse[m_requestId=5, m_error=%1, m_basicGlobalPermissions=%2]")
             .arg(kNoError, fromLegacy.toString()),
         nullptr, argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(fromLegacy.toByteArray()); })},
        {"global layer of no ArgMap", readerOf<BasicGlobalPermissionsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray("\xff\xff\xff"); }), true,
         QStringLiteral("BasicGlobalPermissionsResponse[Null, m_basicGlobalPermissions=%1]")
             .arg(GlobalPermissions().toString()),
         "Wrong args:"},
        {"public layer", readerOf<BasicPublicRoomPermissionsResponse>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(roomBytes); }), false,
         QStringLiteral("BasicPublicRoomPermissionsResponse[m_requestId=5, m_error=%1, m_basicPublicRoomPermissions=%2]")
             .arg(kNoError, roomText)},
        {"public layer as String", readerOf<BasicPublicRoomPermissionsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendString(QString()); }), true,
         QStringLiteral("BasicPublicRoomPermissionsResponse[Null, m_basicPublicRoomPermissions=%1]")
             .arg(RoomPermissions().toString()),
         "Wrong args:"},
        {"private layer of key 3 and one more", readerOf<BasicPrivateRoomPermissionsResponse>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendByteArray(mapBytes({{3, PermissionState::Granted}})); a->appendInt32(1);
         }),
         false,
         QStringLiteral("BasicPrivateRoomPermissionsResponse[m_requestId=5, m_error=%1, m_basicPrivateRoomPermissions=%2]")
             .arg(kNoError, key3Room.toString()),
         nullptr, argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(key3Room.toByteArray()); })},
        {"private layer with a key beyond the record", readerOf<BasicPrivateRoomPermissionsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(mapBytes({{40, PermissionState::Denied}})); }),
         false,
         QStringLiteral("BasicPrivateRoomPermissionsResponse[m_requestId=5, m_error=%1, m_basicPrivateRoomPermissions=%2]")
             .arg(kNoError, RoomPermissions().toString()),
         nullptr, argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(RoomPermissions().toByteArray()); })},
        // The events: the layer alone, no request id, no "m_isNull".
        {"global event of key 3", readerOf<BasicGlobalPermissionsChangedEvent>(),
         argsOf([](ArgList *a) { a->appendByteArray(mapBytes({{3, PermissionState::Denied}})); }), false,
         QStringLiteral("BasicGlobalPermissionsChangedEvent[m_basicGlobalPermissions=%1]").arg(key3Global.toString()),
         nullptr, argsOf([&](ArgList *a) { a->appendByteArray(key3Global.toByteArray()); })},
        {"public event", readerOf<BasicPublicRoomPermissionsChangedEvent>(),
         argsOf([&](ArgList *a) { a->appendByteArray(roomBytes); }), false,
         QStringLiteral("BasicPublicRoomPermissionsChangedEvent[m_basicPublicRoomPermissions=%1]").arg(roomText)},
        {"public event with a request id in front", readerOf<BasicPublicRoomPermissionsChangedEvent>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(roomBytes); }), true,
         QStringLiteral("BasicPublicRoomPermissionsChangedEvent[m_basicPublicRoomPermissions=%1]")
             .arg(RoomPermissions().toString()),
         "Wrong args:"},
        {"private event of nothing", readerOf<BasicPrivateRoomPermissionsChangedEvent>(), ArgList(), true,
         QStringLiteral("BasicPrivateRoomPermissionsChangedEvent[m_basicPrivateRoomPermissions=%1]")
             .arg(RoomPermissions().toString()),
         "Wrong args:"},
        // The set requests, in sequence.
        {"specific layer", readerOf<SetSpecificRoomPermissionsRequest>(), argsOf([&](ArgList *a) {
             a->appendInt32(5); a->appendInt64(22); a->appendByteArray(roomBytes);
         }),
         false,
         QStringLiteral("SetSpecificRoomPermissionsRequest[m_roomId=22, m_specificRoomPermissions=%1]").arg(roomText)},
        {"specific layer of an odd ArgMap", readerOf<SetSpecificRoomPermissionsRequest>(), argsOf([&](ArgList *a) {
             a->appendInt32(5); a->appendInt64(22); a->appendByteArray(oddList.toByteArray());
         }),
         true, QStringLiteral("SetSpecificRoomPermissionsRequest[Null]"), "Wrong args:"},
        {"specific layer without room", readerOf<SetSpecificRoomPermissionsRequest>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(roomBytes); }), true,
         QStringLiteral("SetSpecificRoomPermissionsRequest[Null]"), "Wrong args:"},
        {"personal global layer, older form", readerOf<SetPersonalGlobalPermissionsRequest>(), argsOf([&](ArgList *a) {
             a->appendInt32(5); a->appendInt64(11); a->appendByteArray(legacy.toByteArray());
         }),
         false,
         QStringLiteral("SetPersonalGlobalPermissionsRequest[m_userId=11, m_personalGlobalPermissions=%1]")
             .arg(fromLegacy.toString()),
         nullptr, argsOf([&](ArgList *a) {
             a->appendInt32(5); a->appendInt64(11); a->appendByteArray(fromLegacy.toByteArray());
         })},
        {"personal global layer whose user is an Int32", readerOf<SetPersonalGlobalPermissionsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt32(11); a->appendByteArray(QByteArray()); }), true,
         QStringLiteral("SetPersonalGlobalPermissionsRequest[Null]"), "Wrong args:"},
        {"personal room layer", readerOf<SetPersonalRoomPermissionsRequest>(), argsOf([&](ArgList *a) {
             a->appendInt32(5); a->appendInt64(11); a->appendInt64(22); a->appendByteArray(roomBytes);
         }),
         false,
         QStringLiteral("SetPersonalRoomPermissionsRequest[m_roomId=22, m_userId=11, m_personalRoomPermissions=%1]")
             .arg(roomText)},
        {"personal room layer without room", readerOf<SetPersonalRoomPermissionsRequest>(), argsOf([&](ArgList *a) {
             a->appendInt32(5); a->appendInt64(11); a->appendByteArray(roomBytes);
         }),
         true, QStringLiteral("SetPersonalRoomPermissionsRequest[Null]"), "Wrong args:"},
        // Their responses.
        {"specific response", readerOf<SetSpecificRoomPermissionsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("SetSpecificRoomPermissionsResponse[m_requestId=5, m_error=%1]").arg(kNoError)},
        {"personal global response of one", readerOf<SetPersonalGlobalPermissionsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); }), true,
         QStringLiteral("SetPersonalGlobalPermissionsResponse[Null]"), "Wrong args:"},
        {"personal room response", readerOf<SetPersonalRoomPermissionsResponse>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendByteArray(ResponseError(QStringLiteral("no")).toByteArray());
         }),
         false,
         QStringLiteral("SetPersonalRoomPermissionsResponse[m_requestId=5, m_error=ResponseError["
                        "m_errorCode.name()=CommonError, m_errorText=no]]")},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

TEST(PermissionLayerMessages, WireFormAndLayers)
{
    // The user id travels before the room id; the text shows the room first.
    const SetPersonalRoomPermissionsRequest personal(5, 11, 22, RoomPermissions());
    const ArgList expected = argsOf([](ArgList *a) {
        a->appendInt32(5); a->appendInt64(11); a->appendInt64(22); a->appendByteArray(RoomPermissions().toByteArray());
    });
    EXPECT_EQ(personal.toArgs().toByteArray(), expected.toByteArray());
    const QString text = personal.toString();
    EXPECT_LT(text.indexOf(QStringLiteral("m_roomId=22")), text.indexOf(QStringLiteral("m_userId=11")));
    EXPECT_GE(text.indexOf(QStringLiteral("m_roomId=22")), 0);

    // Every state Denied, then every state Granted, come back whole.
    for (PermissionState state : {PermissionState::Denied, PermissionState::Granted}) {
        const RoomPermissions room = state == PermissionState::Denied ? RoomPermissions::allDenied()
                                                                      : RoomPermissions::allGranted();
        const GlobalPermissions global = everyGlobal(state);
        EXPECT_EQ(SetSpecificRoomPermissionsRequest::fromArgs(SetSpecificRoomPermissionsRequest(5, 1, room).toArgs())
                      .specificRoomPermissions()
                      .toByteArray(),
                  room.toByteArray());
        EXPECT_EQ(SetPersonalRoomPermissionsRequest::fromArgs(SetPersonalRoomPermissionsRequest(5, 1, 2, room).toArgs())
                      .personalRoomPermissions()
                      .toByteArray(),
                  room.toByteArray());
        EXPECT_EQ(BasicPublicRoomPermissionsResponse::fromArgs(BasicPublicRoomPermissionsResponse(5, room).toArgs())
                      .basicPublicRoomPermissions()
                      .toString(),
                  room.toString());
        EXPECT_EQ(BasicPrivateRoomPermissionsChangedEvent::fromArgs(BasicPrivateRoomPermissionsChangedEvent(room).toArgs())
                      .basicPrivateRoomPermissions()
                      .toByteArray(),
                  room.toByteArray());
        EXPECT_EQ(SetPersonalGlobalPermissionsRequest::fromArgs(SetPersonalGlobalPermissionsRequest(5, 1, global).toArgs())
                      .personalGlobalPermissions(),
                  global);
        EXPECT_EQ(BasicGlobalPermissionsChangedEvent::fromArgs(BasicGlobalPermissionsChangedEvent(global).toArgs())
                      .basicGlobalPermissions(),
                  global);
    }

    // The null messages: ids 0, every state Inherited.
    EXPECT_EQ(SetSpecificRoomPermissionsRequest().roomId(), 0);
    EXPECT_EQ(SetSpecificRoomPermissionsRequest().specificRoomPermissions().toByteArray(), RoomPermissions().toByteArray());
    EXPECT_EQ(SetPersonalGlobalPermissionsRequest().userId(), 0);
    EXPECT_EQ(SetPersonalGlobalPermissionsRequest().personalGlobalPermissions(), everyGlobal(PermissionState::Inherited));
    EXPECT_EQ(SetPersonalRoomPermissionsRequest().userId(), 0);
    EXPECT_EQ(SetPersonalRoomPermissionsRequest().roomId(), 0);
    EXPECT_EQ(SetPersonalRoomPermissionsRequest().personalRoomPermissions().toByteArray(),
              RoomPermissions().toByteArray());
    EXPECT_EQ(BasicGlobalPermissionsResponse().basicGlobalPermissions(), everyGlobal(PermissionState::Inherited));
    EXPECT_EQ(BasicGlobalPermissionsResponse().requestId(), 0);
    EXPECT_FALSE(BasicGlobalPermissionsChangedEvent().isRequest());
    EXPECT_FALSE(BasicGlobalPermissionsChangedEvent().isResponse());
    EXPECT_FALSE(BasicGlobalPermissionsChangedEvent().toString().contains(QStringLiteral("Null")));

    // The three set requests are answered by their own responses when refused.
    const ResponseError denied(QStringLiteral("Permission denied."));
    const std::shared_ptr<Request> requests[] = {
        std::make_shared<SetSpecificRoomPermissionsRequest>(17, 22, RoomPermissions()),
        std::make_shared<SetPersonalGlobalPermissionsRequest>(17, 11, GlobalPermissions()),
        std::make_shared<SetPersonalRoomPermissionsRequest>(17, 11, 22, RoomPermissions()),
    };
    for (const auto &request : requests) {
        const QSharedPointer<Response> refusal = NetworkMessage::createErrorResponse(*request, denied);
        ASSERT_FALSE(refusal.isNull());
        EXPECT_EQ(refusal->type().toInt(), request->type().toInt() + 1);
        EXPECT_EQ(refusal->requestId(), 17);
        EXPECT_EQ(refusal->error(), denied);
    }
}

TEST(PermissionLayerMessages, RoundTrips)
{
    const std::set<int> types{237, 240, 294, 297, 298, 299, 300, 301, 302, 303, 307, 310};
    EXPECT_EQ(message_round_trip_check::checkRoundTrips(types), types);
}

} // namespace client_server_protocol::permission_layer_messages_test
