#include "network_message_processor/impl/email_address_verification_data_pool.h"

#include "qtaux/qtaux_core/random/random_util.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimer>

namespace network_message_processor_impl {

namespace {

const QString &emailAddressVerificationDataPoolName()
{
    static const QString name =
        QStringLiteral("network_message_processor_impl::EmailAddressVerificationDataPool::instance");
    return name;
}

} // namespace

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

QString EmailAddressVerificationDataPool::takeSendingPermit(const QString &emailAddress)
{
    service();
    const QString address = emailAddress.toLower();
    int addressCount = 0;
    for (const auto &sent : std::as_const(m_addressSendTimes)) {
        if (sent.first == address) {
            ++addressCount;
        }
    }
    if (addressCount >= kMaxCodesPerAddress) {
        return QStringLiteral("Too many verification codes were sent to this email address, try again later");
    }
    if (m_serverSendTimes.size() >= kMaxCodesPerServer) {
        return QStringLiteral("Too many verification codes were requested from this server, try again later");
    }
    const qint64 now = m_clock();
    m_addressSendTimes.append({address, now});
    m_serverSendTimes.append(now);
    startServiceTimer();
    return QString();
}

EmailAddressVerificationData EmailAddressVerificationDataPool::createVerificationData(const QString &userName,
                                                                                     const QString &emailAddress)
{
    service();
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
    m_serverSendTimes.removeIf([now](qint64 sent) { return sent + kServerWindowMs <= now; });
    m_addressSendTimes.removeIf(
        [now](const QPair<QString, qint64> &sent) { return sent.second + kAddressWindowMs <= now; });
    if (m_entries.isEmpty() && m_serverSendTimes.isEmpty() && m_addressSendTimes.isEmpty()) {
        m_serviceTimer->stop();
    }
}

} // namespace network_message_processor_impl
