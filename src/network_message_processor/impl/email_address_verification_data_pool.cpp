/*
 * Keeps one server's pending verification codes and limits how often codes are mailed. One pool
 * exists per parent object, found by object name among its direct children. Each mailing is
 * stamped three times: per client network, per lower-cased address and server-wide.
 * takeSendingPermit refuses once any count has reached its bound. service() drops expired codes
 * and stamps past their windows, and stops the timer once all four lists are empty; the timer is
 * started again whenever something is added. All times come from m_clock, so tests can move them.
 */
#include "network_message_processor/impl/email_address_verification_data_pool.h"

#include "qtaux/qtaux_core/random/random_util.h"

#include <QtCore/QDateTime>
#include <QtCore/QByteArray>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>

namespace network_message_processor_impl {

namespace {

const QString &emailAddressVerificationDataPoolName()
{
    static const QString name =
        QStringLiteral("network_message_processor_impl::EmailAddressVerificationDataPool::instance");
    return name;
}

// The network a client's codes count against: an IPv4 address (also one
// mapped into IPv6) by itself, an IPv6 address by its first 64 bits.
QString clientNetworkKey(const QHostAddress &clientAddress)
{
    // The empty key collects every null address under one shared count.
    if (clientAddress.isNull()) {
        return QString();
    }
    bool isIpv4 = false;
    const quint32 ipv4 = clientAddress.toIPv4Address(&isIpv4);
    if (isIpv4) {
        return QHostAddress(ipv4).toString();
    }
    const Q_IPV6ADDR ipv6 = clientAddress.toIPv6Address();
    // The first 8 bytes of the address become 16 hex digits plus "/64". For example,
    // 2001:db8:1:2::5 becomes 20010db800010002/64, so every host in that /64 shares one count.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(ipv6.c), 8).toHex()) + QStringLiteral("/64");
}

int countOf(const QList<QPair<QString, qint64>> &sendTimes, const QString &key)
{
    int count = 0;
    for (const auto &sent : sendTimes) {
        if (sent.first == key) {
            ++count;
        }
    }
    return count;
}

} // namespace

// Only direct children with the pool's name are searched, so every call with the same parent
// returns the same pool.
EmailAddressVerificationDataPool *EmailAddressVerificationDataPool::instance(QObject *parent)
{
    const QList<EmailAddressVerificationDataPool *> found =
        parent->findChildren<EmailAddressVerificationDataPool *>(emailAddressVerificationDataPoolName(),
                                                                 Qt::FindDirectChildrenOnly);
    if (!found.isEmpty()) {
        return found.first();
    }
    return new EmailAddressVerificationDataPool(parent);
}

EmailAddressVerificationDataPool::EmailAddressVerificationDataPool(QObject *parent)
    : QObject(parent)
    , m_serviceTimer(new QTimer(this))
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    setObjectName(emailAddressVerificationDataPoolName());
    m_serviceTimer->setInterval(kServiceIntervalMs);
    connect(m_serviceTimer, &QTimer::timeout, this, &EmailAddressVerificationDataPool::service);
}

bool EmailAddressVerificationDataPool::isServiceTimerActive() const
{
    return m_serviceTimer->isActive();
}

void EmailAddressVerificationDataPool::startServiceTimer()
{
    if (!m_serviceTimer->isActive()) {
        m_serviceTimer->start();
    }
}

QString EmailAddressVerificationDataPool::takeSendingPermit(const QString &emailAddress,
                                                            const QHostAddress &clientAddress)
{
    // Cleaning first lets the counts see only mailings within their windows. For example, with the
    // 600000 ms client window, a mailing at t=0 no longer counts at t=600000, because a stamp goes
    // once stamp plus window is at most now.
    service();
    const QString client = clientNetworkKey(clientAddress);
    if (countOf(m_clientSendTimes, client) >= kMaxCodesPerClient) {
        return QStringLiteral("Too many verification codes were requested from your network address, try again later");
    }
    // Address counts ignore letter case, while the stored codes keep the address exactly as given.
    const QString address = emailAddress.toLower();
    if (countOf(m_addressSendTimes, address) >= kMaxCodesPerAddress) {
        return QStringLiteral("Too many verification codes were sent to this email address, try again later");
    }
    // The stamps are added only after all three checks pass, so a refused request changes no
    // count.
    if (m_serverSendTimes.size() >= kMaxCodesPerServer) {
        return QStringLiteral("Too many verification codes were requested from this server, try again later");
    }
    const qint64 now = m_clock();
    m_clientSendTimes.append({client, now});
    m_addressSendTimes.append({address, now});
    m_serverSendTimes.append(now);
    startServiceTimer();
    return QString();
}

EmailAddressVerificationData EmailAddressVerificationDataPool::createVerificationData(const QString &userName,
                                                                                     const QString &emailAddress)
{
    service();
    // Dropping every entry with the same name or the same address keeps at most one entry per name
    // and one per address.
    m_entries.removeIf([&](const EmailAddressVerificationData &entry) {
        return entry.userName() == userName || entry.emailAddress() == emailAddress;
    });
    const QString code = QString::fromLatin1(RandomUtil::randomBytes(8).toHex().toUpper());
    const EmailAddressVerificationData entry(userName, emailAddress, code, m_clock());
    m_entries.append(entry);
    startServiceTimer();
    return entry;
}

EmailAddressVerificationData EmailAddressVerificationDataPool::findByUserName(const QString &userName) const
{
    // Expired entries may wait for the next clean-up; they match nothing.
    const qint64 now = m_clock();
    for (const EmailAddressVerificationData &entry : m_entries) {
        if (entry.userName() == userName) {
            // An entry is expired when its creation time plus the lifetime is less than now. A
            // code made at t=0 is still found at t=300000 but not at t=300001. Because creating an
            // entry drops others of the same name, the first match is the only one.
            return entry.createdUtcMillis() + kCodeLifetimeMs < now ? EmailAddressVerificationData() : entry;
        }
    }
    return EmailAddressVerificationData();
}

void EmailAddressVerificationDataPool::service()
{
    const qint64 now = m_clock();
    m_entries.removeIf([now](const EmailAddressVerificationData &entry) {
        return entry.createdUtcMillis() + kCodeLifetimeMs < now;
    });
    // The send windows close with <=, while codes expire with <, so a stamp stops counting exactly
    // at its window's end.
    m_serverSendTimes.removeIf([now](qint64 sent) { return sent + kServerWindowMs <= now; });
    m_addressSendTimes.removeIf(
        [now](const QPair<QString, qint64> &sent) { return sent.second + kAddressWindowMs <= now; });
    m_clientSendTimes.removeIf(
        [now](const QPair<QString, qint64> &sent) { return sent.second + kClientWindowMs <= now; });
    // The timer stops only when nothing is left to expire; takeSendingPermit and
    // createVerificationData start it again.
    if (m_entries.isEmpty() && m_serverSendTimes.isEmpty() && m_addressSendTimes.isEmpty()
        && m_clientSendTimes.isEmpty()) {
        m_serviceTimer->stop();
    }
}

} // namespace network_message_processor_impl
