/*
 * Sends the self-registration options as a response made of a request id, an error and the options
 * record, with the last two as byte arrays. fromArgs reads the three elements in order and decodes
 * the error and the record separately. toArgs starts from the base class's request-id and error
 * arguments and appends the encoded record.
 */
#include "client_server_protocol/src/user_self_registration_options_response.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

UserSelfRegistrationOptionsResponse::UserSelfRegistrationOptionsResponse()
    : Response(NetworkMessageType::UserSelfRegistrationOptionsResponse)
{
}

UserSelfRegistrationOptionsResponse::UserSelfRegistrationOptionsResponse(
    qint32 requestId, const ResponseError &error, const UserSelfRegistrationOptions &userSelfRegistrationOptions)
    : Response(NetworkMessageType::UserSelfRegistrationOptionsResponse, requestId, error)
    , m_userSelfRegistrationOptions(userSelfRegistrationOptions)
{
}

UserSelfRegistrationOptionsResponse UserSelfRegistrationOptionsResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QByteArray errorBytes = reader.readByteArray();
    const QByteArray recordBytes = reader.readByteArray();
    // Only a missing or mistyped element rejects the message here. Bytes that fail to decode are
    // handled by the decoders called below.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return UserSelfRegistrationOptionsResponse();
    }
    // Decoding happens after the check, so bad error bytes become NoError and bad record bytes
    // become the null record, not the null response.
    return UserSelfRegistrationOptionsResponse(
        requestId, ResponseError::fromByteArray(errorBytes), UserSelfRegistrationOptions::fromByteArray(recordBytes));
}

ArgList UserSelfRegistrationOptionsResponse::toArgs() const
{
    // The base class supplies indices 0 and 1, matching the first two reads in fromArgs.
    ArgList args = requestIdAndErrorArgs();
    args.appendByteArray(m_userSelfRegistrationOptions.toByteArray());
    return args;
}

QString UserSelfRegistrationOptionsResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_userSelfRegistrationOptions.toString()"), m_userSelfRegistrationOptions.toString());
    return builder.toString();
}

} // namespace client_server_protocol
