#pragma once

#include "network_message_processor/impl/email_address_verification_data.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <functional>

class QTimer;

namespace network_message_processor_impl {

// The pending e-mail verification codes of one server, in memory only: at
// most one per user name and one per address (exact texts). A code is 16
// upper-case hexadecimal digits and valid for kCodeLifetimeMs; a newer code
// for the same name or address replaces it.
//
// Also limits how many codes are mailed: kMaxCodesPerAddress per address
// (letter case ignored) within kAddressWindowMs, and kMaxCodesPerServer within
// kServerWindowMs, so the server cannot be used to flood a mailbox or the
// mail server.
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
    static constexpr int kMaxCodesPerServer = 20;
    static constexpr qint64 kServerWindowMs = 60000;

    // The parent's pool, made on first use.
    static EmailAddressVerificationDataPool *instance(QObject *parent);

    // Counts one code mailed to the address now and returns an empty text, or
    // returns the refusal when a limit is reached (nothing counted).
    QString takeSendingPermit(const QString &emailAddress);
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
    // When codes were mailed: all of them, and per lower-cased address.
    QList<qint64> m_serverSendTimes;
    QList<QPair<QString, qint64>> m_addressSendTimes;
    QTimer *m_serviceTimer;
    std::function<qint64()> m_clock;
};

} // namespace network_message_processor_impl
