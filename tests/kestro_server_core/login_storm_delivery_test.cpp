// What every member of a small organisation receives when all of them log in
// at once (as after a restart), and when one of them goes again: the session
// and presence events each connection gets, message by message.

#include "session_test_support.h"

#include "qstring_printer.h"

#include "client_server_protocol/session/presence_status_changed_event.h"
#include "client_server_protocol/session/udp_crypt_key_changed_event.h"
#include "client_server_protocol/session/user_session_created_event.h"
#include "client_server_protocol/session/user_session_deleted_event.h"
#include "client_server_protocol/session/user_session_info_updated_event.h"

#include <QtCore/QMap>

#include <algorithm>

namespace {

using namespace session_test;
namespace csp = client_server_protocol;

// Who sees whose presence: administrators (carol, frank) see everybody, the
// others the members of their rooms, and everybody himself.
const QMap<qint64, QList<qint64>> kPresenceSeenBy = {
    {kAlice, {kAlice, kBob, kCarol}},
    {kBob, {kAlice, kBob}},
    {kCarol, {kAlice, kBob, kCarol, kDave, kErin, kFrank}},
    {kDave, {kDave}},
    {kErin, {kErin}},
    {kFrank, {kAlice, kBob, kCarol, kDave, kErin, kFrank}},
};

QString presence(qint64 userId, PresenceStatus status)
{
    return csp::PresenceStatusChangedEvent(QMap<qint64, PresenceStatus>{{userId, status}}).toString();
}

QStringList sorted(QStringList texts)
{
    std::sort(texts.begin(), texts.end());
    return texts;
}

QStringList texts(const QList<MessagePtr> &messages)
{
    QStringList result;
    for (const MessagePtr &message : messages) {
        result.append(message->toString());
    }
    return result;
}

class LoginStormDeliveryTest : public SessionFixture
{
protected:
    struct Member
    {
        qint64 userId;
        UserSession *session;
        Client *client;
    };

    // Every user logs in with one desktop session, alice with two; all
    // sessions are made and bound in one turn, with no reaction in between.
    void logInEverybody()
    {
        const QList<qint64> userIds = {kAlice, kAlice, kBob, kCarol, kDave, kErin, kFrank};
        QList<Client *> clients;
        for (int i = 0; i < userIds.size(); ++i) {
            clients.append(connectClient());
        }
        for (int i = 0; i < userIds.size(); ++i) {
            UserSession *session = createSession(userIds.at(i));
            bind(clients.at(i), session);
            m_members.append(Member{userIds.at(i), session, clients.at(i)});
        }
    }

    // The texts a member of the user should have received for the logins of
    // everybody: its user's sessions as created and as updated, its own UDP
    // key, and the presence of each user it may see, once.
    QStringList expectedAfterLogins(const Member &member) const
    {
        QStringList expected;
        for (const Member &other : m_members) {
            if (other.userId != member.userId) {
                continue;
            }
            expected.append(csp::UserSessionCreatedEvent(other.session->toUserSessionInfo()).toString());
            expected.append(csp::UserSessionInfoUpdatedEvent(other.session->toUserSessionInfo()).toString());
        }
        expected.append(csp::UdpCryptKeyChangedEvent(member.session->udpCryptKey()).toString());
        for (qint64 seen : kPresenceSeenBy.value(member.userId)) {
            expected.append(presence(seen, PresenceStatus::Available));
        }
        return sorted(expected);
    }

    QList<Member> m_members;
};

TEST_F(LoginStormDeliveryTest, EveryMemberReceivesItsSessionEventsAndThePresenceOfThoseItMaySee)
{
    logInEverybody();
    pump();
    for (const Member &member : m_members) {
        ASSERT_EQ(member.session->udpCryptKey().size(), 32);
        const QStringList received = texts(drain(member.client));
        EXPECT_EQ(sorted(received), expectedAfterLogins(member)) << "user " << member.userId;
        // A session is announced as created before its address is.
        for (const Member &own : m_members) {
            if (own.userId != member.userId) {
                continue;
            }
            const qsizetype created =
                received.indexOf(csp::UserSessionCreatedEvent(own.session->toUserSessionInfo()).toString());
            const qsizetype updated =
                received.indexOf(csp::UserSessionInfoUpdatedEvent(own.session->toUserSessionInfo()).toString());
            EXPECT_LT(created, updated) << "user " << member.userId;
        }
    }
}

TEST_F(LoginStormDeliveryTest, ALeavingMemberIsAnnouncedOfflineToThoseWhoSawItAndDeletedToItsOtherSession)
{
    logInEverybody();
    pump();
    for (const Member &member : m_members) {
        drain(member.client);
    }

    // Bob's only connection and one of alice's two go.
    const Member bob = m_members.at(2);
    const Member aliceFirst = m_members.at(0);
    const Member aliceSecond = m_members.at(1);
    const QByteArray aliceFirstHash = aliceFirst.session->userSessionIdHash();
    const qint64 aliceFirstCreated = aliceFirst.session->createdUtcMillis();
    bob.client->socket->abort();
    aliceFirst.client->socket->abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server->tcpConnectionPool()->connectionCount() == 5; }, 30000));
    pump();

    // Bob's session outlives its connection for a turn: he is away before
    // he is offline. Alice's remaining session hears of the other one's
    // lost address, then of its end.
    const QStringList bobLeft = {presence(kBob, PresenceStatus::Away), presence(kBob, PresenceStatus::Offline)};
    const UserSessionInfo aliceFirstUnconnected(aliceFirstHash, aliceFirstCreated, 0, ClientType::Windows);
    QStringList aliceGets = bobLeft;
    aliceGets << csp::UserSessionInfoUpdatedEvent(aliceFirstUnconnected).toString()
              << csp::UserSessionDeletedEvent(aliceFirstHash).toString();
    const QMap<qint64, QStringList> expected = {
        {kAlice, aliceGets}, {kCarol, bobLeft}, {kDave, {}}, {kErin, {}}, {kFrank, bobLeft}};
    for (const Member &member : m_members.mid(3)) {
        EXPECT_EQ(sorted(texts(drain(member.client))), sorted(expected.value(member.userId)))
            << "user " << member.userId;
    }
    EXPECT_EQ(sorted(texts(drain(aliceSecond.client))), sorted(expected.value(kAlice)));
}

} // namespace
