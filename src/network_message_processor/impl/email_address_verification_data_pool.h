#pragma once

#include "network_message_processor/impl/email_address_verification_data.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <functional>

class QHostAddress;
class QTimer;

namespace network_message_processor_impl {

// The pending e-mail verification codes of one server, in memory only: at
// most one per user name and one per address (exact texts). A code is 16
// upper-case hexadecimal digits and valid for kCodeLifetimeMs; a newer code
// for the same name or address replaces it.
//
// Also limits how many codes are mailed: kMaxCodesPerClient per client
// network address within kClientWindowMs, kMaxCodesPerAddress per e-mail
// address (letter case ignored) within kAddressWindowMs, and
// kMaxCodesPerServer within kServerWindowMs, so the server cannot be used to
// flood a mailbox or the mail server. The client bound lies well below the
// server's and is checked first, so that one client cannot use up the
// server's codes and keep every other newcomer from registering. An IPv6
// client counts by its /64 network, which one host usually holds whole.
//
// Expired entries and outdated counts are cleaned up every kServiceIntervalMs
// and before every new code; the timer runs only while there is something to
// clean. One per server (instance); main thread only.
class EmailAddressVerificationDataPool : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kCodeLifetimeMs = 300000;
    static constexpr int kServiceIntervalMs = 30000;
    static constexpr int kMaxCodesPerAddress = 3;
    static constexpr qint64 kAddressWindowMs = 600000;
    static constexpr int kMaxCodesPerClient = 5;
    static constexpr qint64 kClientWindowMs = 600000;
    static constexpr int kMaxCodesPerServer = 20;
    static constexpr qint64 kServerWindowMs = 60000;

    // The parent's pool, made on first use.
    static EmailAddressVerificationDataPool *instance(QObject *parent);

    // Counts one code mailed to the address at the request of the client now
    // and returns an empty text, or returns the refusal naming the bound that
    // was reached (nothing counted). A null client address (no connection)
    // counts as one client of its own.
    QString takeSendingPermit(const QString &emailAddress, const QHostAddress &clientAddress);
    // Cleans up, drops the entries of the name or the address and adds a new one.
    EmailAddressVerificationData createVerificationData(const QString &userName, const QString &emailAddress);
    // The entry of exactly that name; null when there is none or it expired.
    EmailAddressVerificationData findByUserName(const QString &userName) const;

    // The time source, UTC milliseconds; tests move it.
    void setClock(const std::function<qint64()> &clock) { m_clock = clock; }
    bool isServiceTimerActive() const;

public slots:
    // Removes expired entries and counts older than their window.
    void service();

private:
    explicit EmailAddressVerificationDataPool(QObject *parent);
    void startServiceTimer();

    QList<EmailAddressVerificationData> m_entries;
    // When codes were mailed: all of them, per lower-cased address, and per
    // client network.
    QList<qint64> m_serverSendTimes;
    QList<QPair<QString, qint64>> m_addressSendTimes;
    QList<QPair<QString, qint64>> m_clientSendTimes;
    QTimer *m_serviceTimer;
    std::function<qint64()> m_clock;
};

} // namespace network_message_processor_impl
