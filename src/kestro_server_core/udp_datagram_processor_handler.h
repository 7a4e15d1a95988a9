#pragma once

#include <QtCore/QObject>

class EngineEvent;
class KestroServer;
class UdpDatagramProcessor;
class UserSession;

// Keeps the audio relay in step with the main thread: a record per session
// with its key, intercom summary and voice echo, and the members of every
// room. Lives in the main thread; reaches the relay only through the
// processor's queued calls.
class UdpDatagramProcessorHandler : public QObject
{
    Q_OBJECT

public:
    // Hands the processor the current memberships and connects to the session
    // pool and the engine of the server, which is also the parent.
    UdpDatagramProcessorHandler(UdpDatagramProcessor *processor, KestroServer *server);

    // Reads every membership again and replaces the relay's map (also for
    // changes made while the engine's signals were blocked).
    void reloadUserToRoomRelations();

private slots:
    void onUserSessionCreated(UserSession *userSession);
    void onUserSessionIsAboutToBeDestroyed(UserSession *userSession);
    void onUserSessionUserIntercomSummaryChanged(UserSession *userSession);
    void onUserSessionClientSettingsChanged(UserSession *userSession);
    void onUserSessionUdpCryptKeyChanged(UserSession *userSession);
    void onEngineEvent(const EngineEvent &event);

private:
    UdpDatagramProcessor *m_processor;
    KestroServer *m_server;
};
