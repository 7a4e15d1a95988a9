#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"

namespace client_server_protocol {

// The answer to ForceUserToChangeItsPasswordRequest: the user's id and, on
// success, the new temporary password in clear text (empty when the error is
// set).
//
// The password is a secret: the type is marked NotForLogs, so its text never
// reaches a log (use toLogString()), the text itself shows only the
// password's length, and a "Wrong args:" line leaves the password out.
//
// Arguments: Int32 request id, ByteArray error, Int64 user id, String new
// temporary password.
class ForceUserToChangeItsPasswordResponse : public Response
{
public:
    // The null response: user 0, empty password.
    ForceUserToChangeItsPasswordResponse();
    ForceUserToChangeItsPasswordResponse(qint32 requestId, const ResponseError &error, qint64 userId,
                                         const QString &newTemporaryPassword);

    qint64 userId() const { return m_userId; }
    const QString &newTemporaryPassword() const { return m_newTemporaryPassword; }

    // In sequence, all four required; a failed read logs "Wrong args:" at
    // critical level and gives the null response.
    static ForceUserToChangeItsPasswordResponse fromArgs(const ArgList &args);
    // The password in full.
    ArgList toArgs() const override;
    // The password only as its length.
    QString toString() const override;

private:
    qint64 m_userId;
    QString m_newTemporaryPassword;
};

} // namespace client_server_protocol
