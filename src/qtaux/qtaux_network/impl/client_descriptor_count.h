#pragma once

class QObject;

namespace qtaux_network_impl {

// The descriptors of accepted client connections open in this process, over
// every listener (a listener made again after a certificate change finds the
// old one's clients still counted). A descriptor is counted when it is
// accepted and uncounted when the socket object that took it is destroyed,
// which closes it first. Any thread.
class ClientDescriptorCount
{
public:
    static int open();
    static void accepted();
    // Uncounts one accepted descriptor when the socket goes, on whatever
    // thread it is destroyed.
    static void releaseWith(QObject *socket);
    // Uncounts one accepted descriptor closed without a socket.
    static void released();
};

} // namespace qtaux_network_impl
