#pragma once

#include <QtCore/QObject>

class Engine;
class HostPort;

// The link of a hosted (cloud-mode) server to the control server that
// administers it. Once started it keeps a TLS connection to the control
// server open, reconnecting after every loss, pings it every 30 seconds,
// answers its request for this server's initial information and carries out
// its command to create or update the administrator account. The connection
// is always made from this side.
//
// Main thread only.
class KestroServerControlExecutor : public QObject
{
    Q_OBJECT

public:
    // engine: not owned, must outlive the executor. controlServer: where to
    // connect. listenHostPort: the address this server's listener is bound to
    // (null without a listener), reported to the control server. Nothing is
    // connected before start().
    static KestroServerControlExecutor *create(Engine *engine, const HostPort &controlServer,
                                               const HostPort &listenHostPort, QObject *parent);

    // Makes the first connection attempt. An invalid control-server address
    // is logged at critical level and never tried.
    virtual void start() = 0;

protected:
    explicit KestroServerControlExecutor(QObject *parent);
};
