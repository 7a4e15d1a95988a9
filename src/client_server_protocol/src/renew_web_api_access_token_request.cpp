/*
 * Packs a request to renew a user's web-API access token into a positional argument list and back.
 * toArgs writes request id, target user id and expiry in the order fromArgs reads them at indexes
 * 0, 1 and 2. Both 64-bit values travel unchanged, so an expiry of 0 goes out and comes back as 0.
 */
#include "client_server_protocol/src/renew_web_api_access_token_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

RenewWebApiAccessTokenRequest::RenewWebApiAccessTokenRequest()
    : Request(NetworkMessageType::RenewWebApiAccessTokenRequest)
    , m_targetUserId(0)
    , m_expireUtcInMillis(0)
{
}

RenewWebApiAccessTokenRequest::RenewWebApiAccessTokenRequest(qint32 requestId, qint64 targetUserId,
                                                             qint64 expireUtcInMillis)
    : Request(NetworkMessageType::RenewWebApiAccessTokenRequest, requestId)
    , m_targetUserId(targetUserId)
    , m_expireUtcInMillis(expireUtcInMillis)
{
}

RenewWebApiAccessTokenRequest RenewWebApiAccessTokenRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 targetUserId = 0;
    qint64 expireUtcInMillis = 0;
    // The first getter that fails ends the chain. The null request, with user 0 and expiry 0, then
    // replaces whatever was already read into the locals.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &targetUserId)
        || !args.getInt64(2, &expireUtcInMillis)) {
        qCritical() << "Wrong args:" << args.toString();
        return RenewWebApiAccessTokenRequest();
    }
    return RenewWebApiAccessTokenRequest(requestId, targetUserId, expireUtcInMillis);
}

ArgList RenewWebApiAccessTokenRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_targetUserId);
    args.appendInt64(m_expireUtcInMillis);
    return args;
}

QString RenewWebApiAccessTokenRequest::toString() const
{
    // Starts from the base class's shared builder, unlike RenamePublicRoomRequest, which builds
    // from the type name itself. Both numbers are then added in decimal.
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_targetUserId"), QString::number(m_targetUserId));
    builder.add(QStringLiteral("m_expireUtcInMillis"), QString::number(m_expireUtcInMillis));
    return builder.toString();
}

} // namespace client_server_protocol
