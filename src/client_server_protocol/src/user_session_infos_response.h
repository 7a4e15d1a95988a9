#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/impl/user_session_info_serializer.h"
#include "client_server_protocol/src/response.h"

namespace client_server_protocol {

// The sessions of the user named in a UserSessionInfosRequest.
//
// Arguments: Int32 request id, ByteArray error, Int64 user id, ByteArray
// session list (an ArgList of one ByteArray per session; an empty item is a
// null record).
class UserSessionInfosResponse : public Response
{
public:
    // The null response: user 0, no sessions.
    UserSessionInfosResponse();
    UserSessionInfosResponse(qint32 requestId, const ResponseError &error, qint64 userId,
                             const UserSessionInfoList &userSessionInfos);

    qint64 userId() const { return m_userId; }
    const UserSessionInfoList &userSessionInfos() const { return m_userSessionInfos; }

    // In sequence, all four required; then the session list is decoded. A
    // failed read or a list that does not decode (after the decoder's own log)
    // logs "Wrong args:" at critical level and gives the null response.
    static UserSessionInfosResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The number of sessions, not the sessions.
    QString toString() const override;

private:
    qint64 m_userId;
    UserSessionInfoList m_userSessionInfos;
};

} // namespace client_server_protocol
