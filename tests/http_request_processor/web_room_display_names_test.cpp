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
#include "engine/user_engine.h"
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

} // namespace
