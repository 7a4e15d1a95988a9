#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Asks for one user's picture unless the client's copy is current. Answered by
// UserPictureResponse.
//
// Arguments: Int32 request id, Int64 user id, Int64 last-modified time (UTC
// milliseconds) of the client's copy.
class UserPictureRequest : public Request
{
public:
    // The null request: user 0, time 0.
    UserPictureRequest();
    UserPictureRequest(qint32 requestId, qint64 userId, qint64 userPictureLastModifiedUtcMillis);

    qint64 userId() const { return m_userId; }
    qint64 userPictureLastModifiedUtcMillis() const { return m_userPictureLastModifiedUtcMillis; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request.
    static UserPictureRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_userId;
    qint64 m_userPictureLastModifiedUtcMillis;
};

} // namespace client_server_protocol
