#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtNetwork/QHostAddress>

#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>

class QUdpSocket;

namespace udp_datagram_processor_impl {

// Writes the datagrams of one relayed frame, each to its own destination, with
// one system call for all of them (sendmmsg) instead of one per recipient, and
// from the local address the frame came to, when one is given. A datagram that
// the kernel refuses is skipped and the others are still written; whatever the
// batch cannot express (a scoped IPv6 destination, an address of the other
// family) goes through the socket's own writeDatagram.
//
// Used only in the thread of the socket.
class UdpDatagramBatchSender
{
public:
    struct Datagram
    {
        QByteArray data;
        QHostAddress destination;
        quint16 port = 0;
    };

    // Reads the family of the socket's descriptor; call after every bind.
    void setSocket(QUdpSocket *socket);

    // Writes every datagram; returns how many the kernel took.
    int send(const QList<Datagram> &datagrams, const QHostAddress &source);

private:
    int sendOneByOne(const QList<Datagram> &datagrams, const QHostAddress &source);
    bool fillAddress(const QHostAddress &address, quint16 port, sockaddr_storage *out, socklen_t *length) const;

    QUdpSocket *m_socket = nullptr;
    int m_family = AF_UNSPEC;
    // Reused from batch to batch.
    std::vector<mmsghdr> m_headers;
    std::vector<iovec> m_vectors;
    std::vector<sockaddr_storage> m_addresses;
    // The source address, the same for every datagram of a batch.
    alignas(cmsghdr) char m_control[CMSG_SPACE(sizeof(in6_pktinfo))] = {};
};

} // namespace udp_datagram_processor_impl
