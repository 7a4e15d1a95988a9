#pragma once

#include "qtaux/qtaux_core/values/host_port.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>

namespace kestro_server_app_impl {

// Turns the host of the listen option into the one address the server
// listens on, so that a name never becomes "every interface":
// - an IPv4 address, or an IPv6 address with or without brackets, is taken
//   as it is (0.0.0.0 and [::] are the ways to ask for every interface);
// - any other host is looked up, and the first address of this machine among
//   the results is taken, IPv4 before IPv6 (localhost gives 127.0.0.1).
// A name that resolves to nothing, or to no address of this machine, is
// refused: the result is null and *error says why.
//
// The lookup blocks; it runs once, at start-up, before the event loop.
class ListenAddressResolver
{
public:
    static HostPort resolve(const HostPort &listen, QString *error);

    // The choice among looked-up addresses: the first IPv4 address that is
    // in the local list or a loopback address, else the first such IPv6
    // address; null when there is none.
    static QHostAddress chooseLocalAddress(const QList<QHostAddress> &resolved, const QList<QHostAddress> &local);
};

} // namespace kestro_server_app_impl
