/*
 * Builds one lookup table from the header's member rows and uses it in both directions: fromInt
 * turns a number into a member, and name turns a member back into its text.
 */
#include "client_server_protocol/user/send_email_address_verification_code_error.h"

namespace client_server_protocol {

namespace send_email_address_verification_code_error {

// Filled from the same X-macro rows as the enum, so adding a row changes both at once.
constexpr qtaux::ClosedSetTable kMembers{
    {CLIENT_SERVER_PROTOCOL_SEND_EMAIL_ADDRESS_VERIFICATION_CODE_ERROR_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};

} // namespace send_email_address_verification_code_error

SendEmailAddressVerificationCodeError SendEmailAddressVerificationCodeError::fromInt(int intValue)
{
    // For example, fromInt(6) gives EmailSendingError, and fromInt(42) logs and gives
    // UnspecifiedError.
    return SendEmailAddressVerificationCodeError(static_cast<Value>(
        send_email_address_verification_code_error::kMembers.fromInt(intValue, UnspecifiedError, "Unhandled case:",
                                                                     QTAUX_LOG_SITE)));
}

QString SendEmailAddressVerificationCodeError::name() const
{
    // The raw qint8 constructor can store any number, which is how name() can meet one that is not
    // listed.
    return send_email_address_verification_code_error::kMembers.name(int(m_value), "Unexpected m_value:",
                                                                     QTAUX_LOG_SITE);
}

} // namespace client_server_protocol
