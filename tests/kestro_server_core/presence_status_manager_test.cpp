/*
 * Follows how PresenceStatusManager turns a user's sessions, chosen status and intercom use into
 * one final status and announces changes. Sessions are created and bound to TLS clients through
 * the session fixture. pump lets queued refreshes run, and drainOfType collects only the
 * PresenceStatusChangedEvents a client got, so each test drains earlier traffic before the step it
 * checks. The first test follows one user from first login to deletion and checks the wire layout
 * of one record. A table then fixes the final status for combinations of sessions. The last test
 * shows that a query stores its result and that binding an unknown session id is logged.
 */
#include "session_test_support.h"

#include "client_server_protocol/session/presence_status_changed_event.h"
#include "kestro_server_core/presence_status_manager.h"
#include "log_capture.h"

#include <QtCore/QtEndian>

namespace presence_status_manager_test {

using namespace session_test;
using client_server_protocol::NetworkMessageType;
using client_server_protocol::PresenceStatusChangedEvent;

using StatusMaps = QList<QMap<qint64, PresenceStatus>>;

class PresenceStatusManagerTest : public SessionFixture
{
protected:
    PresenceStatusManager *presence() const { return m_server->presenceStatusManager(); }

    // Each event becomes its map of user id to status, in arrival order, so a test sees both how
    // many events came and what each held.
    StatusMaps presenceEvents(Client *client)
    {
        StatusMaps result;
        for (const auto &event : drainOfType<PresenceStatusChangedEvent>(client, NetworkMessageType::PresenceStatusChangedEvent)) {
            result.append(event->presenceStatuses());
        }
        return result;
    }

    // Builds alice's summary from room lists for the four peer sets, in this order: listen, talk,
    // watch, stream.
    static UserIntercomSummary summaryOf(QList<qint64> listen, QList<qint64> talk, QList<qint64> watch,
                                         QList<qint64> stream)
    {
        return UserIntercomSummary(kAlice, IntercomPeers(listen), IntercomPeers(talk), IntercomPeers(watch),
                                   IntercomPeers(stream));
    }
};

TEST_F(PresenceStatusManagerTest, AFirstSessionMakesTheUserAvailableForAdminsAndRoomMatesOnce)
{
    QHash<qint64, Client *> others;
    for (qint64 userId : {kBob, kCarol, kDave, kErin, kFrank}) {
        others.insert(userId, connectClient(createSession(userId)));
    }
    // The others' own logins produce events; draining them leaves only what alice's login causes.
    pump();
    for (Client *client : others) {
        drain(client);
    }

    // Creation and binding queue two refreshes; one change is announced.
    Client *alice = connectClient();
    UserSession *session = createSession(kAlice);
    bind(alice, session);
    pump();
    const QMap<qint64, PresenceStatus> available{{kAlice, PresenceStatus::Available}};
    struct Case
    {
        qint64 userId;
        bool receives;
    };
    // Frank is an administrator without a shared room; dave and erin share none.
    for (const Case &c : QList<Case>{{kBob, true}, {kCarol, true}, {kFrank, true}, {kDave, false}, {kErin, false}}) {
        const auto events = presenceEvents(others.value(c.userId));
        // Bob, carol and frank get exactly one event with alice Available; dave and erin get none.
        EXPECT_EQ(events, c.receives ? StatusMaps{available} : StatusMaps()) << c.userId;
    }
    // Alice receives her own status too.
    EXPECT_EQ(presenceEvents(alice), StatusMaps{available});

    // On the wire: one 9-byte record, the user id little-endian, then the status.
    QByteArray records;
    ASSERT_TRUE(PresenceStatusChangedEvent(available).toArgs().getByteArray(0, &records));
    // Eight bytes of user id plus one status byte make the 9-byte record.
    QByteArray expected(8, '\0');
    qToLittleEndian<qint64>(kAlice, expected.data());
    expected.append(char(PresenceStatus::Available));
    EXPECT_EQ(records, expected);

    // Idle: Away; a choice other than Available wins; gone: Offline.
    Client *bob = others.value(kBob);
    session->setIdle(true);
    pump();
    EXPECT_EQ(presenceEvents(bob), (StatusMaps{{{kAlice, PresenceStatus::Away}}}));
    // A chosen Offline overrides the computed Away.
    presence()->setSelectedPresenceStatus(kAlice, PresenceStatus::Offline);
    pump();
    EXPECT_EQ(presenceEvents(bob), (StatusMaps{{{kAlice, PresenceStatus::Offline}}}));
    // Choosing Available again does not make her Available while her session is idle, so Away
    // comes back.
    presence()->setSelectedPresenceStatus(kAlice, PresenceStatus::Available);
    pump();
    EXPECT_EQ(presenceEvents(bob), (StatusMaps{{{kAlice, PresenceStatus::Away}}}));
    // Deleting her only session gives Offline, and the cached final status follows.
    delete session;
    pump();
    EXPECT_EQ(presenceEvents(bob), (StatusMaps{{{kAlice, PresenceStatus::Offline}}}));
    EXPECT_EQ(presence()->finalPresenceStatus(kAlice), PresenceStatus::Offline);
}

TEST_F(PresenceStatusManagerTest, FinalStatusBySessionsChoiceAndIntercom)
{
    struct Case
    {
        const char *name;
        PresenceStatus chosen;
        // Sessions of alice: connected or not, idle or not, their intercom summary.
        QList<std::tuple<bool, bool, UserIntercomSummary>> sessions;
        PresenceStatus expected;
    };
    const UserIntercomSummary none = summaryOf({}, {}, {}, {});
    // Rules these rows fix: no session gives Offline whatever was chosen. One active connected
    // session outweighs an idle one. Listening or talking on any session gives BusyMeeting;
    // watching or streaming alone does not. A chosen status other than Available wins, even over
    // idleness.
    const QList<Case> cases = {
        {"no session", PresenceStatus::Available, {}, PresenceStatus::Offline},
        {"no session, chosen BusyWorking", PresenceStatus::BusyWorking, {}, PresenceStatus::Offline},
        {"connected", PresenceStatus::Available, {{true, false, none}}, PresenceStatus::Available},
        {"connected and idle", PresenceStatus::Available, {{true, true, none}}, PresenceStatus::Away},
        {"unconnected only", PresenceStatus::Available, {{false, false, none}}, PresenceStatus::Away},
        {"idle desktop, active mobile", PresenceStatus::Available, {{true, true, none}, {true, false, none}},
         PresenceStatus::Available},
        {"listening", PresenceStatus::Available, {{true, false, summaryOf({10}, {}, {}, {})}},
         PresenceStatus::BusyMeeting},
        {"talking on another session", PresenceStatus::Available,
         {{true, false, none}, {true, false, summaryOf({}, {11}, {}, {})}}, PresenceStatus::BusyMeeting},
        {"camera only", PresenceStatus::Available, {{true, false, summaryOf({}, {}, {10}, {11})}},
         PresenceStatus::Available},
        {"chosen BusyWorking", PresenceStatus::BusyWorking, {{true, false, none}}, PresenceStatus::BusyWorking},
        {"chosen Offline", PresenceStatus::Offline, {{true, false, none}}, PresenceStatus::Offline},
        {"chosen Sleeping, idle", PresenceStatus::Sleeping, {{true, true, none}}, PresenceStatus::Sleeping},
    };
    for (const Case &c : cases) {
        presence()->setSelectedPresenceStatus(kAlice, c.chosen);
        QList<UserSession *> sessions;
        for (const auto &[connected, idle, summary] : c.sessions) {
            // Each row gets fresh sessions; a session that is not connected stays without a
            // client.
            UserSession *session = createSession(kAlice, ClientType::Android, "device");
            if (connected) {
                connectClient(session);
            }
            session->setIdle(idle);
            session->setUserIntercomSummary(summary);
            sessions.append(session);
        }
        EXPECT_EQ(presence()->computeFinalPresenceStatus(kAlice), c.expected) << c.name;
        // Deleting the row's sessions and pumping leaves alice with no sessions before the next
        // row.
        qDeleteAll(sessions);
        pump();
    }
}

TEST_F(PresenceStatusManagerTest, QueriesFillTheCacheAndUnknownBindingsAreLogged)
{
    Client *bob = connectClient(createSession(kBob));
    pump();
    drain(bob);

    // A refresh of a user without sessions finds Offline, the default: silence.
    presence()->refreshFinalPresenceStatus(kAlice);
    // The computed status did not change, so bob gets no event.
    EXPECT_TRUE(presenceEvents(bob).isEmpty());

    // A query stores the computed status, so the refresh that follows finds no change.
    Client *alice = connectClient();
    bind(alice, createSession(kAlice));
    // The query computes Available and stores it. The refresh queued by the bind then finds the
    // same value and announces nothing.
    EXPECT_EQ(presence()->finalPresenceStatus(kAlice), PresenceStatus::Available);
    pump();
    EXPECT_TRUE(presenceEvents(bob).isEmpty());

    LogCapture log;
    Client *stray = connectClient();
    // The id belongs to no existing session, so a critical message is logged, and the id in hex
    // does not appear in it.
    stray->connection->setUserSessionId(UserSession::generateUserSessionId());
    EXPECT_TRUE(log.contains(QtCriticalMsg, "UserSession not found by userSessionId"));
    EXPECT_FALSE(log.contains(QString::fromLatin1(stray->connection->userSessionId().toHex())));
}

} // namespace presence_status_manager_test
