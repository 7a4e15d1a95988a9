#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Asks for a new web-API access token for a user, replacing that user's
// previous one. Answered by RenewWebApiAccessTokenResponse.
//
// Arguments: Int32 request id, Int64 target user id, Int64 expiry the client
// asks for (UTC milliseconds; the server keeps tokens without an expiry).
class RenewWebApiAccessTokenRequest : public Request
{
public:
    // The null request: user 0, expiry 0.
    RenewWebApiAccessTokenRequest();
    RenewWebApiAccessTokenRequest(qint32 requestId, qint64 targetUserId, qint64 expireUtcInMillis);

    qint64 targetUserId() const { return m_targetUserId; }
    qint64 expireUtcInMillis() const { return m_expireUtcInMillis; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request.
    static RenewWebApiAccessTokenRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_targetUserId;
    qint64 m_expireUtcInMillis;
};

} // namespace client_server_protocol
