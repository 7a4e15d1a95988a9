#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtNetwork/QHostAddress>

class UserIntercomSummary;
class UserToRoomRelationSet;

namespace udp_datagram_processor_impl {
class UdpDatagramProcessorThread;
}

// The server's audio relay over UDP, seen from the main thread. Clients send
// their encrypted audio frames to the UDP socket; each frame goes, encrypted
// again per listener, to every session that listens in a room its sender
// talks to.
//
// Every call is queued, with copies of its arguments, to the relay in its own
// thread ("udp_datagram_processor_impl::UdpDatagramProcessorThread") and runs
// there in call order; none returns a result. Call from the thread that made
// the processor. Destroying it stops the thread and waits for it.
class UdpDatagramProcessor : public QObject
{
    Q_OBJECT

public:
    // Starts the thread; the socket stays unbound until restartUdpListener.
    explicit UdpDatagramProcessor(QObject *parent);
    ~UdpDatagramProcessor() override;

    // (Re)binds the socket to the port on the address, by default on every
    // address; the server passes the address its TCP listener is bound to.
    // When the port cannot be bound, the process ends with exit code 1
    // through the main event loop.
    void restartUdpListener(quint16 port, const QHostAddress &address = QHostAddress(QHostAddress::Any));
    // The members of every room, replaced as a whole.
    void setUserToRoomRelations(const UserToRoomRelationSet &relations);
    void createUdpConnection(qint64 userId, const QByteArray &userSessionId, const QByteArray &userSessionIdHash);
    void deleteUdpConnectionByUserSessionId(const QByteArray &userSessionId);
    // The last three ignore a session without a connection.
    void setUdpCryptKey(const QByteArray &userSessionId, const QByteArray &key);
    void setUserIntercomSummary(const QByteArray &userSessionId, const UserIntercomSummary &summary);
    void setVoiceEchoEnabled(const QByteArray &userSessionId, bool enabled);

private:
    udp_datagram_processor_impl::UdpDatagramProcessorThread *m_thread;
};
