/*
 * Sends many UDP datagrams with few system calls. setSocket records the address family of the
 * socket. send then encodes each destination as a raw socket address and passes the batch to
 * sendmmsg, with an optional source address attached to every datagram as packet-info ancillary
 * data. Datagrams whose address cannot be encoded for that family, and all of them when the family
 * is unknown, go through QUdpSocket one by one. The header, vector, address and control buffers
 * are members reused on every call.
 */
#include "udp_datagram_processor/impl/udp_datagram_batch_sender.h"

#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>

#include <cerrno>
#include <cstring>

namespace udp_datagram_processor_impl {

void UdpDatagramBatchSender::setSocket(QUdpSocket *socket)
{
    m_socket = socket;
    // Reset first, so a null socket, a socket without a descriptor or a failed getsockname leaves
    // AF_UNSPEC.
    m_family = AF_UNSPEC;
    const qintptr descriptor = socket ? socket->socketDescriptor() : -1;
    if (descriptor < 0) {
        return;
    }
    sockaddr_storage local{};
    socklen_t length = sizeof(local);
    // The family of the bound local address decides how destinations and the source are encoded.
    if (::getsockname(int(descriptor), reinterpret_cast<sockaddr *>(&local), &length) == 0) {
        m_family = local.ss_family;
    }
}

bool UdpDatagramBatchSender::fillAddress(const QHostAddress &address, quint16 port, sockaddr_storage *out,
                                         socklen_t *length) const
{
    std::memset(out, 0, sizeof(*out));
    if (!address.scopeId().isEmpty()) {
        return false; // the socket library knows how to name the interface
    }
    if (m_family == AF_INET6) {
        auto *ipv6 = reinterpret_cast<sockaddr_in6 *>(out);
        ipv6->sin6_family = AF_INET6;
        ipv6->sin6_port = htons(port);
        // An IPv4 address becomes its mapped form on a dual-stack socket.
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&ipv6->sin6_addr, bytes.c, sizeof(bytes.c));
        *length = sizeof(sockaddr_in6);
        return true;
    }
    if (m_family == AF_INET) {
        bool isIpv4 = false;
        const quint32 ipv4 = address.toIPv4Address(&isIpv4);
        // An IPv6 destination cannot be named on an IPv4 socket; it goes the one-by-one way.
        if (!isIpv4) {
            return false;
        }
        auto *ipv4Address = reinterpret_cast<sockaddr_in *>(out);
        ipv4Address->sin_family = AF_INET;
        ipv4Address->sin_port = htons(port);
        ipv4Address->sin_addr.s_addr = htonl(ipv4);
        *length = sizeof(sockaddr_in);
        return true;
    }
    // With an unknown family nothing can be encoded.
    return false;
}

int UdpDatagramBatchSender::send(const QList<Datagram> &datagrams, const QHostAddress &source)
{
    if (datagrams.isEmpty() || !m_socket) {
        return 0;
    }
    const qintptr descriptor = m_socket->socketDescriptor();
    // Without a descriptor or a known family, no raw address can be built, so every datagram goes
    // through QUdpSocket.
    if (descriptor < 0 || m_family == AF_UNSPEC) {
        return sendOneByOne(datagrams, source);
    }

    // The source address as ancillary data, as the socket library would write it.
    size_t controlLength = 0;
    // Built once and pointed to by every header: all datagrams of one call carry the same source.
    if (!source.isNull()) {
        std::memset(m_control, 0, sizeof(m_control));
        auto *message = reinterpret_cast<cmsghdr *>(m_control);
        if (m_family == AF_INET6) {
            in6_pktinfo info{};
            const Q_IPV6ADDR bytes = source.toIPv6Address();
            std::memcpy(&info.ipi6_addr, bytes.c, sizeof(bytes.c));
            message->cmsg_level = IPPROTO_IPV6;
            message->cmsg_type = IPV6_PKTINFO;
            message->cmsg_len = CMSG_LEN(sizeof(info));
            std::memcpy(CMSG_DATA(message), &info, sizeof(info));
            controlLength = CMSG_SPACE(sizeof(info));
        } else {
            bool isIpv4 = false;
            const quint32 ipv4 = source.toIPv4Address(&isIpv4);
            // A source that has no IPv4 form gets no ancillary data on an IPv4 socket, so the
            // kernel chooses the source address.
            if (isIpv4) {
                in_pktinfo info{};
                info.ipi_spec_dst.s_addr = htonl(ipv4);
                message->cmsg_level = IPPROTO_IP;
                message->cmsg_type = IP_PKTINFO;
                message->cmsg_len = CMSG_LEN(sizeof(info));
                std::memcpy(CMSG_DATA(message), &info, sizeof(info));
                controlLength = CMSG_SPACE(sizeof(info));
            }
        }
    }

    const size_t count = size_t(datagrams.size());
    // assign zeroes every header, so the fields not set below, such as the flags and msg_len,
    // start at 0.
    m_headers.assign(count, mmsghdr{});
    m_vectors.resize(count);
    m_addresses.resize(count);
    // Datagrams that fillAddress rejects wait here and are sent after the batch.
    QList<Datagram> others;
    size_t batched = 0;
    for (const Datagram &datagram : datagrams) {
        socklen_t addressLength = 0;
        // batched counts only the encodable datagrams, so the headers stay contiguous: of 3
        // datagrams with the second rejected, the first and third fill slots 0 and 1, and the
        // second is sent alone later.
        if (!fillAddress(datagram.destination, datagram.port, &m_addresses[batched], &addressLength)) {
            others.append(datagram);
            continue;
        }
        // iovec takes a non-const pointer; sendmmsg only reads the bytes, which stay owned by the
        // caller's list.
        m_vectors[batched].iov_base = const_cast<char *>(datagram.data.constData());
        m_vectors[batched].iov_len = size_t(datagram.data.size());
        msghdr &header = m_headers[batched].msg_hdr;
        header.msg_name = &m_addresses[batched];
        header.msg_namelen = addressLength;
        header.msg_iov = &m_vectors[batched];
        header.msg_iovlen = 1;
        header.msg_control = controlLength > 0 ? m_control : nullptr;
        header.msg_controllen = controlLength;
        ++batched;
    }

    int written = 0;
    size_t next = 0;
    while (next < batched) {
        // sendmmsg may take fewer datagrams than it was given, and the loop resumes at the first
        // one not taken: with 5 batched and a result of 3, next becomes 3 and the call is made
        // again for the last 2.
        const int result = ::sendmmsg(int(descriptor), m_headers.data() + next, unsigned(batched - next), 0);
        if (result > 0) {
            written += result;
            next += size_t(result);
        } else if (result < 0 && errno == EINTR) {
            continue;
        } else {
            // The datagram at next was refused (an unreachable address, a
            // full buffer): it is lost, as a refused write would be, and the
            // others still go.
            ++next;
        }
    }
    // The rejected datagrams go after the whole batch, and the result adds what each way sent.
    return written + (others.isEmpty() ? 0 : sendOneByOne(others, source));
}

int UdpDatagramBatchSender::sendOneByOne(const QList<Datagram> &datagrams, const QHostAddress &source)
{
    int written = 0;
    // One QNetworkDatagram serves every datagram, so the sender, set once, applies to all of them.
    QNetworkDatagram outgoing;
    if (!source.isNull()) {
        outgoing.setSender(source);
    }
    for (const Datagram &datagram : datagrams) {
        outgoing.setData(datagram.data);
        outgoing.setDestination(datagram.destination, datagram.port);
        // A failed write is neither retried nor counted.
        if (m_socket->writeDatagram(outgoing) >= 0) {
            ++written;
        }
    }
    return written;
}

} // namespace udp_datagram_processor_impl
