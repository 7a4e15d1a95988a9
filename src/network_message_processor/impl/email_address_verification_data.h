#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace network_message_processor_impl {

// One pending e-mail verification code: who asked, for which address, the
// code and when it was made (UTC milliseconds). The null record stands for
// "none".
class EmailAddressVerificationData
{
public:
    EmailAddressVerificationData() = default;
    EmailAddressVerificationData(const QString &userName, const QString &emailAddress, const QString &verificationCode,
                                 qint64 createdUtcMillis);

    bool isNull() const { return m_isNull; }
    const QString &userName() const { return m_userName; }
    const QString &emailAddress() const { return m_emailAddress; }
    const QString &verificationCode() const { return m_verificationCode; }
    qint64 createdUtcMillis() const { return m_createdUtcMillis; }

    // True when the three texts equal the record's exactly (letter case too).
    bool matches(const QString &userName, const QString &emailAddress, const QString &verificationCode) const;

    // The code is never printed.
    QString toString() const;

    friend bool operator==(const EmailAddressVerificationData &a, const EmailAddressVerificationData &b) = default;

private:
    bool m_isNull = true;
    QString m_userName;
    QString m_emailAddress;
    QString m_verificationCode;
    qint64 m_createdUtcMillis = 0;
};

} // namespace network_message_processor_impl
