#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"
#include "persistent_data_entities/src/user/user.h"

namespace client_server_protocol {

// The answer to CreateUserRequest: the new user as stored, password hash
// included, or a null user with the reason in the error.
//
// Arguments: Int32 request id, ByteArray error, ByteArray the user (single-user
// form of UserSerializer; empty for a null user).
class CreateUserResponse : public Response
{
public:
    // The null response: a null user.
    CreateUserResponse();
    CreateUserResponse(qint32 requestId, const ResponseError &error, const User &createdUser);

    const User &createdUser() const { return m_createdUser; }

    // In sequence, all three required; then the user is decoded. A failed read
    // or user bytes that do not decode (after the decoder's own log) log
    // "Wrong args:" at critical level, without the user element, which holds a
    // password hash, and give the null response.
    static CreateUserResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The user's own text, which has no password hash.
    QString toString() const override;

private:
    User m_createdUser;
};

} // namespace client_server_protocol
