/*
 * Builds a filled verification record, checks a user's input against it, and prints it for logs.
 */
#include "network_message_processor/impl/email_address_verification_data.h"

namespace network_message_processor_impl {

EmailAddressVerificationData::EmailAddressVerificationData(const QString &userName, const QString &emailAddress,
                                                           const QString &verificationCode, qint64 createdUtcMillis)
    : m_isNull(false)
    , m_userName(userName)
    , m_emailAddress(emailAddress)
    , m_verificationCode(verificationCode)
    , m_createdUtcMillis(createdUtcMillis)
{
}

bool EmailAddressVerificationData::matches(const QString &userName, const QString &emailAddress,
                                           const QString &verificationCode) const
{
    // A null record never matches, not even against three empty texts.
    return !m_isNull && m_userName == userName && m_emailAddress == emailAddress
           && m_verificationCode == verificationCode;
}

QString EmailAddressVerificationData::toString() const
{
    if (m_isNull) {
        return QStringLiteral("[Null]");
    }
    // The creation time is printed as raw milliseconds since the epoch. A null record prints only
    // a fixed marker, so the form above always belongs to a filled record.
    return QStringLiteral("EmailAddressVerificationData[m_userName=%1, m_emailAddress=%2, m_createdUtcMillis=%3]")
        .arg(m_userName, m_emailAddress)
        .arg(m_createdUtcMillis);
}

} // namespace network_message_processor_impl
