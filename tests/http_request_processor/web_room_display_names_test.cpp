// Room display names as web clients see them while a moderator changes the
// room over the binary protocol: the event stream of a client that has read
// the room list carries each new name, and a room named after its members is
// shown with its new member list to every member after a member comes or goes.

#include "built_in_data_web_fixture.h"

#include "qstring_printer.h"

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/room/add_user_to_public_room_request.h"
#include "client_server_protocol/room/remove_user_from_public_room_request.h"
#include "client_server_protocol/room/rename_public_room_request.h"
#include "client_server_protocol/room/rooms_by_room_ids_request.h"
#include "client_server_protocol/room/rooms_by_room_ids_response.h"
#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/login_response.h"
#include "engine/server_property_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/permissions/global_permissions.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "persistent_data_entities/user/user.h"

#include <QtCore/QJsonArray>
#include <QtCore/QMap>

#include <functional>
#include <vector>

namespace {

using client_server_protocol::NetworkMessageType;
using client_server_protocol::Response;
using client_server_protocol::ResponseErrorCode;
using processor_test::ProtocolClient;
using web_test::EventStreamClient;
using web_test::parseStreamEvent;

constexpr int kAnswerTimeoutMs = 60000;

class WebRoomDisplayNamesTest : public web_test::BuiltInDataWebFixture
{
protected:
    ProtocolClient *protocolLogin(const QString &userName, const QString &password)
    {
        ProtocolClient *client = connectProtocolClient();
        const auto response = client->ask<client_server_protocol::LoginResponse>(
            client_server_protocol::LoginRequest(++m_requestId, userName, password, ClientType::Windows, QString(),
                                                 false),
            NetworkMessageType::LoginResponse, kAnswerTimeoutMs);
        EXPECT_TRUE(response && response->status() == LoginResponseStatus::Success) << userName.toStdString();
        return client;
    }

    // Sends the moderator's request and expects it carried out.
    void change(ProtocolClient *client, const client_server_protocol::Request &request, NetworkMessageType answerType)
    {
        const auto response = client->ask<Response>(request, answerType, kAnswerTimeoutMs);
        ASSERT_TRUE(response) << request.toString().toStdString();
        EXPECT_EQ(response->error().errorCode(), ResponseErrorCode::NoError)
            << response->error().errorText().toStdString();
    }

    // The display name of the room in the user's GET /api/v1/rooms; null
    // when the list does not hold it.
    QString listedName(const QString &cookie, qint64 roomId)
    {
        const web_test::CurlReply reply = get(QStringLiteral("/api/v1/rooms"), cookie);
        EXPECT_EQ(reply.statusCode, 200) << reply.body.toStdString();
        for (const QJsonValue &room : reply.json().value(QStringLiteral("rooms")).toArray()) {
            if (room.toObject().value(QStringLiteral("roomId")).toInteger() == roomId) {
                return room.toObject().value(QStringLiteral("displayName")).toString();
            }
        }
        return QString();
    }

    // The display names of the "RoomUpdated" events of the room, waiting
    // until there are count of them.
    static QStringList streamedNames(EventStreamClient *stream, qint64 roomId, int count)
    {
        QStringList names;
        (void)QTest::qWaitFor(
            [&] {
                names.clear();
                for (const QString &text : stream->messages()) {
                    const web_test::StreamEvent event = parseStreamEvent(text);
                    const QJsonObject room = event.data.value(QStringLiteral("room")).toObject();
                    if (event.type == QStringLiteral("RoomUpdated")
                        && room.value(QStringLiteral("roomId")).toInteger() == roomId) {
                        names.append(room.value(QStringLiteral("displayName")).toString());
                    }
                }
                return names.size() >= count;
            },
            kAnswerTimeoutMs);
        return names;
    }

    // What an unnamed public room of these users is called: their display
    // names by ascending user id.
    QString membersName(const QList<qint64> &userIds)
    {
        QStringList names;
        for (const qint64 userId : userIds) {
            names.append(m_engine->userEngine()->findUserByUserId(userId).displayName());
        }
        return names.join(QStringLiteral(", "));
    }

    // The room's members as the protocol answers a member who asks for it.
    QList<qint64> protocolMembers(ProtocolClient *client, qint64 roomId)
    {
        const auto response = client->ask<client_server_protocol::RoomsByRoomIdsResponse>(
            client_server_protocol::RoomsByRoomIdsRequest(++m_requestId, FlatSet<qint64>{roomId}),
            NetworkMessageType::RoomsByRoomIdsResponse, kAnswerTimeoutMs);
        EXPECT_TRUE(response);
        return response ? response->userToRoomRelations().userIds().values() : QList<qint64>();
    }

    qint32 m_requestId = 0;
};

TEST_F(WebRoomDisplayNamesTest, EachRenameStreamsTheNewName)
{
    const QString bob = bobCookie();
    ASSERT_EQ(listedName(bob, m_welcomeRoomId), QStringLiteral("Welcome!"));
    EventStreamClient *stream = openAcceptedStream(bob);
    ProtocolClient *admin = protocolLogin(QStringLiteral("admin"), QStringLiteral("pomsu"));

    const QStringList newNames{QStringLiteral("renamed once"), QStringLiteral("renamed twice")};
    for (qsizetype i = 0; i < newNames.size(); ++i) {
        SCOPED_TRACE(newNames.at(i).toStdString());
        change(admin, client_server_protocol::RenamePublicRoomRequest(++m_requestId, m_welcomeRoomId, newNames.at(i)),
               NetworkMessageType::RenamePublicRoomResponse);
        EXPECT_EQ(streamedNames(stream, m_welcomeRoomId, int(i) + 1), newNames.mid(0, i + 1))
            << stream->diagnostics().toStdString();
        EXPECT_EQ(listedName(bob, m_welcomeRoomId), newNames.at(i));
    }
}

TEST_F(WebRoomDisplayNamesTest, MemberNamedRoomFollowsItsMembersForEveryViewer)
{
    const qint64 carolId = m_engine->userEngine()->nextUserId();
    createUser(carolId, QStringLiteral("carol"), QStringLiteral("carol-password"));
    const QMap<qint64, QString> viewers{
        {m_adminId, adminCookie()},
        {m_bobId, bobCookie()},
        {m_aliceId, aliceCookie()},
        {carolId, loginCookie(QStringLiteral("carol"), QStringLiteral("carol-password"))}};
    ProtocolClient *admin = protocolLogin(QStringLiteral("admin"), QStringLiteral("pomsu"));
    ProtocolClient *bob = protocolLogin(QStringLiteral("bob"), QStringLiteral("qzx"));
    change(admin, client_server_protocol::RenamePublicRoomRequest(++m_requestId, m_welcomeRoomId, QString()),
           NetworkMessageType::RenamePublicRoomResponse);

    struct Step
    {
        const char *name;
        std::function<void()> change;
        QList<qint64> members;
    };
    const std::vector<Step> steps{
        {"before", [] {}, {m_adminId, m_bobId, m_aliceId}},
        {"carol added",
         [&] {
             change(admin, client_server_protocol::AddUserToPublicRoomRequest(++m_requestId, carolId, m_welcomeRoomId),
                    NetworkMessageType::AddUserToPublicRoomResponse);
         },
         {m_adminId, m_bobId, m_aliceId, carolId}},
        {"alice removed",
         [&] {
             change(admin,
                    client_server_protocol::RemoveUserFromPublicRoomRequest(++m_requestId, m_aliceId, m_welcomeRoomId),
                    NetworkMessageType::RemoveUserFromPublicRoomResponse);
         },
         {m_adminId, m_bobId, carolId}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(protocolMembers(bob, m_welcomeRoomId), step.members);
        for (auto viewer = viewers.cbegin(); viewer != viewers.cend(); ++viewer) {
            SCOPED_TRACE(viewer.key());
            // A viewer who is no member does not list the room at all.
            EXPECT_EQ(listedName(viewer.value(), m_welcomeRoomId),
                      step.members.contains(viewer.key()) ? membersName(step.members) : QString());
        }
    }
}

// Bob may not see other users' personal details, first by his own layer, then
// by the basic one: every web form shows the others as their stripped user
// records do (the display name falls back to the user name), the rooms named
// after them included, and the names come back when the permission does. An
// unnamed public room has one name for every such viewer, so his own name is
// stripped there too.
TEST_F(WebRoomDisplayNamesTest, HiddenPersonalDetailsNameNoUserOrRoomOnTheWeb)
{
    const QString bob = bobCookie();
    const auto usersListed = [&] {
        QMap<qint64, QString> names;
        const web_test::CurlReply reply = get(QStringLiteral("/api/v1/users"), bob);
        EXPECT_EQ(reply.statusCode, 200) << reply.body.toStdString();
        for (const QJsonValue &user : reply.json().value(QStringLiteral("users")).toArray()) {
            names.insert(user.toObject().value(QStringLiteral("userId")).toInteger(),
                         user.toObject().value(QStringLiteral("displayName")).toString());
        }
        return names;
    };
    const QMap<qint64, QString> fullNames{{m_adminId, membersName({m_adminId})},
                                          {m_bobId, membersName({m_bobId})},
                                          {m_aliceId, membersName({m_aliceId})}};
    ASSERT_NE(fullNames.value(m_adminId), QStringLiteral("admin")) << "the administrator needs a name of his own";
    const QMap<qint64, QString> strippedNames{{m_adminId, QStringLiteral("admin")},
                                              {m_bobId, fullNames.value(m_bobId)},
                                              {m_aliceId, QStringLiteral("alice")}};
    // Cached before any change, so that the changes must refresh it.
    ASSERT_EQ(listedName(bob, m_adminBobRoomId), fullNames.value(m_adminId));
    change(protocolLogin(QStringLiteral("admin"), QStringLiteral("pomsu")),
           client_server_protocol::RenamePublicRoomRequest(++m_requestId, m_welcomeRoomId, QString()),
           NetworkMessageType::RenamePublicRoomResponse);
    ASSERT_EQ(listedName(bob, m_welcomeRoomId), membersName({m_adminId, m_bobId, m_aliceId}));
    EventStreamClient *stream = openAcceptedStream(bob);

    const auto setBobsLayer = [this](PermissionState state) {
        const User user = m_engine->userEngine()->findUserByUserId(m_bobId);
        UserProperties properties = user.properties();
        GlobalPermissions personal = properties.personalGlobalPermissions();
        personal.setCanSeeOtherUsersPropertiesPersonalDetails(state);
        properties.setPersonalGlobalPermissions(personal);
        m_engine->userEngine()->updateUser(User(user.userId(), user.userName(), user.passwordHash(), user.status(),
                                                user.isAdmin(), properties, user.createdUtcMillis(),
                                                user.lastModifiedUtcMillis() + 1));
    };
    const auto setBasicLayer = [this](PermissionState state) {
        GlobalPermissions basic = m_engine->serverPropertyEngine()->basicGlobalPermissions();
        basic.setCanSeeOtherUsersPropertiesPersonalDetails(state);
        m_engine->serverPropertyEngine()->setBasicGlobalPermissions(basic);
    };
    struct Step
    {
        const char *name;
        std::function<void()> change;
        bool hidden;
    };
    const std::vector<Step> steps{
        {"denied by his own layer", [&] { setBobsLayer(PermissionState::Denied); }, true},
        {"own layer lifted", [&] { setBobsLayer(PermissionState::Inherited); }, false},
        {"denied by the basic layer", [&] { setBasicLayer(PermissionState::Denied); }, true},
        {"basic layer lifted", [&] { setBasicLayer(PermissionState::Granted); }, false},
    };
    int streamedUpdates = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const QMap<qint64, QString> &names = step.hidden ? strippedNames : fullNames;
        EXPECT_EQ(usersListed(), names);
        EXPECT_EQ(listedName(bob, m_adminBobRoomId), names.value(m_adminId));
        // A public room has one name for all who may not see the details: bob's own stripped too.
        const QString welcomeName =
            step.hidden ? QStringLiteral("admin, bob, alice") : membersName({m_adminId, m_bobId, m_aliceId});
        EXPECT_EQ(listedName(bob, m_welcomeRoomId), welcomeName);

        // A message in the private room streams the room as bob sees it now.
        m_engine->textMessageEngine()->createNewTextMessage(m_adminId, m_adminBobRoomId, 0, TextMessageType::Regular,
                                                            TextMarkupType::TextPlain, QStringLiteral("hello"),
                                                            TextMessageProperties());
        const QStringList streamed = streamedNames(stream, m_adminBobRoomId, ++streamedUpdates);
        ASSERT_EQ(streamed.size(), streamedUpdates) << stream->diagnostics().toStdString();
        EXPECT_EQ(streamed.last(), names.value(m_adminId));
    }
}

} // namespace
