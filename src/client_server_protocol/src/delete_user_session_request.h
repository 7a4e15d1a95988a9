#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Ends a session of the requesting user (or, for an administrator, of any
// user), named by the 16-byte hash of its id. Answered by
// DeleteUserSessionResponse.
//
// Arguments: Int32 request id, ByteArray session id hash.
class DeleteUserSessionRequest : public Request
{
public:
    // The null request: id 0, empty hash.
    DeleteUserSessionRequest();
    DeleteUserSessionRequest(qint32 requestId, const QByteArray &userSessionIdHash);

    const QByteArray &userSessionIdHash() const { return m_userSessionIdHash; }

    // In sequence. A failed read logs the reader's error text alone ("Cannot
    // read QByteArray by index 1") at critical level and gives the null request.
    static DeleteUserSessionRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The hash in hexadecimal.
    QString toString() const override;

private:
    QByteArray m_userSessionIdHash;
};

class DeleteUserSessionResponse
    : public FieldlessResponse<DeleteUserSessionResponse, NetworkMessageType::DeleteUserSessionResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
