#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"
#include "persistent_data_entities/src/user/user.h"

namespace client_server_protocol {

// The answer to SearchUserRequest: the matching users, best match first,
// without password hashes. No error travels; a read message holds NoError.
//
// Arguments: Int32 request id, ByteArray the users (list form of
// UserSerializer, in search order).
class SearchUserResponse : public Response
{
public:
    // The null response: no users.
    SearchUserResponse();
    SearchUserResponse(qint32 requestId, const QList<User> &foundUsers);

    const QList<User> &foundUsers() const { return m_foundUsers; }

    // By index; the users stay in the order received. A missing or mistyped
    // argument, or users that do not decode (after the decoder's own log), log
    // "Wrong args:" at critical level and give the null response.
    static SearchUserResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The number of users, not the users.
    QString toString() const override;

private:
    QList<User> m_foundUsers;
};

} // namespace client_server_protocol
