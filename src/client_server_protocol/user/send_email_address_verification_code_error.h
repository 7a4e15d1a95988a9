#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of SendEmailAddressVerificationCodeError, one row each: X(number, Name).
#define CLIENT_SERVER_PROTOCOL_SEND_EMAIL_ADDRESS_VERIFICATION_CODE_ERROR_MEMBERS(X) \
    X(0, NoError) \
    X(1, UserSelfRegistrationDisabled) \
    X(2, EmailAddressVerificationDisabled) \
    X(3, UsernameIsAlreadyInUse) \
    X(4, EmailAddressIsAlreadyInUse) \
    X(5, InvalidSmtpServerOptions) \
    X(6, EmailSendingError) \
    X(7, TimedOut) \
    X(8, UnspecifiedError)

namespace client_server_protocol {

// The outcome of a request to mail an e-mail address verification code, one
// byte on the wire. 1 to 5 are refusals checked before a code is made; 6, 7
// and NoError are the outcomes of sending. UnspecifiedError is never sent, it
// is what an unknown number reads as.
class SendEmailAddressVerificationCodeError
{
public:
    enum Value : qint8 {
        CLIENT_SERVER_PROTOCOL_SEND_EMAIL_ADDRESS_VERIFICATION_CODE_ERROR_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR)
    };

    constexpr SendEmailAddressVerificationCodeError() = default;
    constexpr SendEmailAddressVerificationCodeError(Value value) : m_value(value) {}
    // Takes the raw number without a check.
    constexpr explicit SendEmailAddressVerificationCodeError(qint8 rawValue) : m_value(static_cast<Value>(rawValue))
    {
    }

    // 0 to 8 give their members; any other number logs "Unhandled case:" and
    // the number at critical level and gives UnspecifiedError.
    static SendEmailAddressVerificationCodeError fromInt(int intValue);

    constexpr Value value() const { return m_value; }
    constexpr int toInt() const { return m_value; }

    // The member's name; a number outside the enumeration logs
    // "Unexpected m_value:" at critical level and gives the number in decimal.
    QString name() const;

    friend constexpr bool operator==(SendEmailAddressVerificationCodeError a,
                                     SendEmailAddressVerificationCodeError b) = default;

private:
    Value m_value = NoError;
};

} // namespace client_server_protocol
