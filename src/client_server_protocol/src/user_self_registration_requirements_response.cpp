/*
 * Tells a client whether self-registration is enabled and whether it needs e-mail verification, in
 * a response that carries no error element. fromArgs reads the request id and the two flags in
 * sequence and rejects the message on any failed read. toArgs writes the same three elements in
 * the same order.
 */
#include "client_server_protocol/src/user_self_registration_requirements_response.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// Both flags default to false, so a null response reads as registration disabled and no
// verification required.
UserSelfRegistrationRequirementsResponse::UserSelfRegistrationRequirementsResponse()
    : Response(NetworkMessageType::UserSelfRegistrationRequirementsResponse)
    , m_isUserSelfRegistrationEnabled(false)
    , m_isEmailVerificationRequired(false)
{
}

UserSelfRegistrationRequirementsResponse::UserSelfRegistrationRequirementsResponse(
    qint32 requestId, bool isUserSelfRegistrationEnabled, bool isEmailVerificationRequired)
    : Response(NetworkMessageType::UserSelfRegistrationRequirementsResponse, requestId, ResponseError())
    , m_isUserSelfRegistrationEnabled(isUserSelfRegistrationEnabled)
    , m_isEmailVerificationRequired(isEmailVerificationRequired)
{
}

UserSelfRegistrationRequirementsResponse UserSelfRegistrationRequirementsResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    // The two flags are told apart only by position: index 1 is the enabled flag and index 2 the
    // verification flag, the same order toArgs writes.
    const bool isUserSelfRegistrationEnabled = reader.readBool();
    const bool isEmailVerificationRequired = reader.readBool();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return UserSelfRegistrationRequirementsResponse();
    }
    return UserSelfRegistrationRequirementsResponse(requestId, isUserSelfRegistrationEnabled,
                                                    isEmailVerificationRequired);
}

ArgList UserSelfRegistrationRequirementsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // Swapping these two appends without swapping the reads in fromArgs would exchange the flags'
    // meanings on the other side.
    args.appendBool(m_isUserSelfRegistrationEnabled);
    args.appendBool(m_isEmailVerificationRequired);
    return args;
}

QString UserSelfRegistrationRequirementsResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.addBool(QStringLiteral("m_isUserSelfRegistrationEnabled"), m_isUserSelfRegistrationEnabled);
    builder.addBool(QStringLiteral("m_isEmailVerificationRequired"), m_isEmailVerificationRequired);
    return builder.toString();
}

} // namespace client_server_protocol
