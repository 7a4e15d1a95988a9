#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Binds a new connection to a user session the client already holds, without a
// new login. Allowed before login. Answered by InitConnectionResponse.
//
// Arguments: Int32 request id, ByteArray user session id.
class InitConnectionRequest : public Request
{
public:
    // The null request, with an empty session id.
    InitConnectionRequest();
    InitConnectionRequest(qint32 requestId, const QByteArray &userSessionId);

    const QByteArray &userSessionId() const { return m_userSessionId; }

    // Both arguments by index; otherwise "Wrong args:" at critical level and
    // the null request.
    static InitConnectionRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Prints the session id's wire name (its hash), never the id itself.
    QString toString() const override;

private:
    QByteArray m_userSessionId;
};

} // namespace client_server_protocol
