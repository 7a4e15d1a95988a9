#pragma once

#include <QtCore/QObject>

class KestroServer;
class ServerPropertyChangedEngineEvent;

namespace client_server_protocol {
class NetworkMessage;
}

// Turns a changed server property into its change event: the basic
// permissions go to every session, the server options to administrators only
// (with the TLS pass phrase and the directory password blanked). Other
// properties send nothing. Main thread only.
class ServerPropertyChangedEngineEventHandler : public QObject
{
public:
    ServerPropertyChangedEngineEventHandler(KestroServer *server, QObject *parent);

    void handle(const ServerPropertyChangedEngineEvent &event);
    // To one connection of each session of every administrator, whatever the
    // administrator's status.
    void sendToAdministrators(const client_server_protocol::NetworkMessage &message);

private:
    KestroServer *m_server;
};
