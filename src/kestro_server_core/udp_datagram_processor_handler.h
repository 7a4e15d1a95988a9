#pragma once

#include <QtCore/QObject>

class EngineEvent;
class GreenTimer;
class KestroServer;
class UdpDatagramProcessor;
class UserSession;

// Keeps the audio relay in step with the main thread: a record per session
// with its key, intercom summary and voice echo, and the members of every
// room. Lives in the main thread; reaches the relay only through the
// processor's queued calls.
//
// Membership changes reach the relay coalesced: the first change after a
// quiet spell at once, the changes that follow within the reload interval in
// one reload at its end. Each reload hands the relay a copy of every
// membership; one that the relay has not taken yet when the next membership
// is written makes the storage copy its whole table, so a reload per change
// of a burst would cost a table per change, queued towards the relay.
class UdpDatagramProcessorHandler : public QObject
{
    Q_OBJECT

public:
    // The shortest time between two reloads for membership changes; the
    // interval grows with the table, by one millisecond per
    // kMembershipsPerIntervalMillisecond memberships, up to kMaxReloadIntervalMillis.
    static constexpr qint64 kMinReloadIntervalMillis = 50;
    static constexpr qint64 kMaxReloadIntervalMillis = 1000;
    static constexpr qint64 kMembershipsPerIntervalMillisecond = 1000;

    // Hands the processor the current memberships and connects to the session
    // pool and the engine of the server, which is also the parent.
    UdpDatagramProcessorHandler(UdpDatagramProcessor *processor, KestroServer *server);

    // Reads every membership again and replaces the relay's map (also for
    // changes made while the engine's signals were blocked).
    void reloadUserToRoomRelations();

    // How many times the relay was handed the memberships.
    qint64 reloadCount() const { return m_reloadCount; }

private slots:
    void onUserSessionCreated(UserSession *userSession);
    void onUserSessionEnded(UserSession *userSession);
    void onUserSessionUserIntercomSummaryChanged(UserSession *userSession);
    void onUserSessionClientSettingsChanged(UserSession *userSession);
    void onUserSessionUdpCryptKeyChanged(UserSession *userSession);
    void onEngineEvent(const EngineEvent &event);
    void onReloadTimeout();

private:
    void onMembershipChanged();

    UdpDatagramProcessor *m_processor;
    KestroServer *m_server;
    // Runs for the reload interval after each reload for membership changes.
    GreenTimer *m_reloadTimer;
    // A membership changed since the last reload.
    bool m_isReloadDue = false;
    qint64 m_reloadCount = 0;
};
