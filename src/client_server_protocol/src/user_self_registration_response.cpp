/*
 * Carries the outcome of a self-registration between ArgList form and object form. fromArgs reads
 * the Int32 request id and an Int8 result, and toArgs writes the same two elements in the same
 * order. A response built from values always holds an empty ResponseError, so a refusal travels
 * only in the result, and toString reports that result by name.
 */
#include "client_server_protocol/src/user_self_registration_response.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// Only the message type goes to Response here, unlike the value constructor, which also passes a
// request id and an empty ResponseError.
UserSelfRegistrationResponse::UserSelfRegistrationResponse()
    : Response(NetworkMessageType::UserSelfRegistrationResponse)
    , m_userSelfRegistrationError(UserSelfRegistrationError::NoError)
{
}

UserSelfRegistrationResponse::UserSelfRegistrationResponse(qint32 requestId,
                                                           UserSelfRegistrationError userSelfRegistrationError)
    : Response(NetworkMessageType::UserSelfRegistrationResponse, requestId, ResponseError())
    , m_userSelfRegistrationError(userSelfRegistrationError)
{
}

UserSelfRegistrationResponse UserSelfRegistrationResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    // The number is turned into a UserSelfRegistrationError only after both reads succeed, so a
    // short list never reaches fromInt.
    const qint8 errorValue = reader.readInt8();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return UserSelfRegistrationResponse();
    }
    return UserSelfRegistrationResponse(requestId, UserSelfRegistrationError::fromInt(errorValue));
}

ArgList UserSelfRegistrationResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt8(qint8(m_userSelfRegistrationError.toInt()));
    return args;
}

QString UserSelfRegistrationResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_userSelfRegistrationError.name()"), m_userSelfRegistrationError.name());
    return builder.toString();
}

} // namespace client_server_protocol
