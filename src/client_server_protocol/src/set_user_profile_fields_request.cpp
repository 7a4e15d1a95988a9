/*
 * Serializes a profile update as request id, user id and a UserProperties blob, and rebuilds it
 * from positional arguments. The blob is decoded by UserProperties::fromByteArray only after all
 * three getters succeed. A bad argument list therefore gives the null request, while bad profile
 * bytes still give a request.
 */
#include "client_server_protocol/src/set_user_profile_fields_request.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

SetUserProfileFieldsRequest::SetUserProfileFieldsRequest()
    : Request(NetworkMessageType::SetUserProfileFieldsRequest)
    , m_userId(0)
{
}

SetUserProfileFieldsRequest::SetUserProfileFieldsRequest(qint32 requestId, qint64 userId,
                                                         const UserProperties &userProfileFields)
    : Request(NetworkMessageType::SetUserProfileFieldsRequest, requestId)
    , m_userId(userId)
    , m_userProfileFields(userProfileFields)
{
}

SetUserProfileFieldsRequest SetUserProfileFieldsRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 userId = 0;
    QByteArray profileBytes;
    // getByteArray only requires a byte-array element at index 2; the content of that element is
    // not checked here.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &userId) || !args.getByteArray(2, &profileBytes)) {
        qCritical() << "Wrong args:" << args.toString();
        return SetUserProfileFieldsRequest();
    }
    return SetUserProfileFieldsRequest(requestId, userId, UserProperties::fromByteArray(profileBytes));
}

ArgList SetUserProfileFieldsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    // The whole UserProperties is serialized, including any fields besides the profile, in the
    // position fromArgs reads at index 2.
    args.appendByteArray(m_userProfileFields.toByteArray());
    return args;
}

QString SetUserProfileFieldsRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    // The profile prints through its own toString, so the log line holds whatever UserProperties
    // puts in its text.
    builder.add(QStringLiteral("m_userProfileFields.toString()"), m_userProfileFields.toString());
    return builder.toString();
}

} // namespace client_server_protocol
