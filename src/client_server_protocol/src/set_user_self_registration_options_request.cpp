/*
 * Wraps one UserSelfRegistrationOptions record as a byte array behind the request id, and reads it
 * back with ArgReader in the same order. Only missing or mistyped arguments make the null request.
 * The record's own decoding decides what undecodable bytes become.
 */
#include "client_server_protocol/src/set_user_self_registration_options_request.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

SetUserSelfRegistrationOptionsRequest::SetUserSelfRegistrationOptionsRequest()
    : Request(NetworkMessageType::SetUserSelfRegistrationOptionsRequest)
{
}

SetUserSelfRegistrationOptionsRequest::SetUserSelfRegistrationOptionsRequest(
    qint32 requestId, const UserSelfRegistrationOptions &userSelfRegistrationOptions)
    : Request(NetworkMessageType::SetUserSelfRegistrationOptionsRequest, requestId)
    , m_userSelfRegistrationOptions(userSelfRegistrationOptions)
{
}

SetUserSelfRegistrationOptionsRequest SetUserSelfRegistrationOptionsRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QByteArray recordBytes = reader.readByteArray();
    // One check covers both reads. A list holding only the request id fails here, and the id
    // already read is dropped with it.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return SetUserSelfRegistrationOptionsRequest();
    }
    // Decoding of the record happens only on this success path, after the argument list is known
    // to be well formed.
    return SetUserSelfRegistrationOptionsRequest(requestId, UserSelfRegistrationOptions::fromByteArray(recordBytes));
}

ArgList SetUserSelfRegistrationOptionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The record goes second, as raw bytes, matching the second read in fromArgs.
    args.appendByteArray(m_userSelfRegistrationOptions.toByteArray());
    return args;
}

QString SetUserSelfRegistrationOptionsRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    // The request id is added by hand here, and no null flag is printed.
    builder.add(QStringLiteral("requestId()"), QString::number(requestId()));
    builder.add(QStringLiteral("m_userSelfRegistrationOptions.toString()"), m_userSelfRegistrationOptions.toString());
    return builder.toString();
}

} // namespace client_server_protocol
