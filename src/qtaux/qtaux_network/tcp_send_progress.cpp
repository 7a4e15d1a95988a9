/*
 * Reads, on Linux, the kernel's count of bytes the peer acknowledged (TCP_INFO) and the count
 * still in the send queue (SIOCOUTQ) for one descriptor, and wraps both in a value. Any failing
 * call, or another system, gives the null value of the default constructor.
 */
#include "qtaux/qtaux_network/tcp_send_progress.h"

#if defined(__linux__)
// The kernel's own header: the C library's struct tcp_info lacks the
// acknowledged byte count.
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#endif

#include <cstddef>

// The only constructor that clears m_isNull; read() calls it only after both system calls succeed.
TcpSendProgress::TcpSendProgress(qint64 waitingBytes, quint64 acknowledgedBytes)
    : m_isNull(false)
    , m_waitingBytes(waitingBytes)
    , m_acknowledgedBytes(acknowledgedBytes)
{
}

TcpSendProgress TcpSendProgress::read(qintptr descriptor)
{
#if defined(__linux__)
    if (descriptor < 0) {
        return TcpSendProgress();
    }
    tcp_info info{};
    socklen_t length = sizeof(info);
    // A kernel may return a shorter tcp_info than this header declares; the length check makes
    // sure the returned bytes reach past tcpi_bytes_acked before it is read.
    if (::getsockopt(int(descriptor), IPPROTO_TCP, TCP_INFO, &info, &length) != 0
        || length < socklen_t(offsetof(tcp_info, tcpi_bytes_acked) + sizeof(info.tcpi_bytes_acked))) {
        return TcpSendProgress();
    }
    int waiting = 0;
    // SIOCOUTQ fills an int; a negative count is treated like a failed call.
    if (::ioctl(int(descriptor), SIOCOUTQ, &waiting) != 0 || waiting < 0) {
        return TcpSendProgress();
    }
    return TcpSendProgress(waiting, info.tcpi_bytes_acked);
#else
    Q_UNUSED(descriptor);
    return TcpSendProgress();
#endif
}

QString TcpSendProgress::toString() const
{
    if (m_isNull) {
        return QStringLiteral("TcpSendProgress(null)");
    }
    return QStringLiteral("TcpSendProgress(waiting %1, acknowledged %2)").arg(m_waitingBytes).arg(m_acknowledgedBytes);
}
