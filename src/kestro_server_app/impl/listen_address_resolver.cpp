/*
 * Resolution tries three forms in order: a bracketed host must be exactly an IPv6 literal, a bare
 * literal of either family is taken as it is, and only then is the name looked up. Literals come
 * back in QHostAddress's own text form, so the result holds an address, never a name. Each failure
 * returns a null HostPort and writes the reason through error, which is dereferenced only then.
 */
#include "kestro_server_app/impl/listen_address_resolver.h"

#include <QtCore/QStringList>
#include <QtNetwork/QHostInfo>
#include <QtNetwork/QNetworkInterface>

#include <initializer_list>

namespace kestro_server_app_impl {

namespace {

bool isAddressOfThisMachine(const QHostAddress &address, const QList<QHostAddress> &local)
{
    if (address.isLoopback())
        return true;
    for (const QHostAddress &candidate : local) {
        if (candidate.isEqual(address, QHostAddress::StrictConversion))
            return true;
    }
    return false;
}

QString addressListText(const QList<QHostAddress> &addresses)
{
    QStringList texts;
    for (const QHostAddress &address : addresses)
        texts << address.toString();
    return texts.join(QStringLiteral(", "));
}

} // namespace

HostPort ListenAddressResolver::resolve(const HostPort &listen, QString *error)
{
    const QString host = listen.host();
    const bool bracketed = host.startsWith(QLatin1Char('['));
    QHostAddress literal;
    if (bracketed) {
        if (host.endsWith(QLatin1Char(']')) && literal.setAddress(host.mid(1, host.size() - 2))
            && literal.protocol() == QAbstractSocket::IPv6Protocol) {
            return HostPort(literal.toString(), listen.port());
        }
        *error = QStringLiteral("The listen host %1 is not an IPv6 address in brackets.").arg(host);
        return HostPort();
    }
    // Without brackets both families pass, including "::1" and the "any" addresses, which the
    // lookup path would refuse.
    if (literal.setAddress(host))
        return HostPort(literal.toString(), listen.port());

    const QHostInfo info = QHostInfo::fromName(host);
    if (info.addresses().isEmpty()) {
        *error = QStringLiteral("The listen host %1 does not resolve to an address: %2").arg(host, info.errorString());
        return HostPort();
    }
    const QHostAddress chosen = chooseLocalAddress(info.addresses(), QNetworkInterface::allAddresses());
    if (chosen.isNull()) {
        *error = QStringLiteral("The listen host %1 resolves to %2, none of which is an address of this machine.")
                     .arg(host, addressListText(info.addresses()));
        return HostPort();
    }
    return HostPort(chosen.toString(), listen.port());
}

QHostAddress ListenAddressResolver::chooseLocalAddress(const QList<QHostAddress> &resolved,
                                                       const QList<QHostAddress> &local)
{
    for (const QAbstractSocket::NetworkLayerProtocol protocol :
         {QAbstractSocket::IPv4Protocol, QAbstractSocket::IPv6Protocol}) {
        for (const QHostAddress &address : resolved) {
            // An "any" address from a lookup would widen the listener.
            if (address.protocol() == protocol && !address.isNull() && address != QHostAddress::AnyIPv4
                && address != QHostAddress::AnyIPv6 && isAddressOfThisMachine(address, local)) {
                return address;
            }
        }
    }
    return QHostAddress();
}

} // namespace kestro_server_app_impl
