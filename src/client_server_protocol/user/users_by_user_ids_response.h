#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "persistent_data_entities/user/user_set.h"

namespace client_server_protocol {

// The answer to UsersByUserIdsRequest: the users found, without password
// hashes. No error travels; a read message holds NoError.
//
// Arguments: Int32 request id, ByteArray the users (list form of
// UserSerializer, ascending user id).
class UsersByUserIdsResponse : public Response
{
public:
    // The null response: no users.
    UsersByUserIdsResponse();
    UsersByUserIdsResponse(qint32 requestId, const UserSet &users);

    const UserSet &users() const { return m_users; }

    // By index; the users are sorted by id with repeated ids dropped. A missing
    // or mistyped argument, or users that do not decode (after the decoder's
    // own log), log "Wrong args:" at critical level and give the null response.
    static UsersByUserIdsResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The user ids, not the users.
    QString toString() const override;

private:
    UserSet m_users;
};

} // namespace client_server_protocol
