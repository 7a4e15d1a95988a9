/*
 * Reads and prints a DeleteUserSessionRequest, and takes its writing from the field list macro.
 * fromArgs reads the request id and then the session hash in sequence through an ArgReader, and
 * any failure gives the null request. toString shows the hash as hex.
 */
#include "client_server_protocol/session/delete_user_session_request.h"

#include "client_server_protocol/impl/message_field_text.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

DeleteUserSessionRequest DeleteUserSessionRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QByteArray userSessionIdHash = reader.readByteArray();
    // A single check after both reads covers a failure in either of them.
    if (reader.hasError()) {
        // noquote keeps QDebug from putting quotes around the error text.
        qCritical().noquote() << reader.errorText();
        return DeleteUserSessionRequest();
    }
    return DeleteUserSessionRequest(requestId, userSessionIdHash);
}

QString DeleteUserSessionRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("userSessionIdHash"),
                client_server_protocol_impl::MessageFieldText::hex(m_userSessionIdHash));
    return builder.toString();
}

CLIENT_SERVER_PROTOCOL_DEFINE_TO_ARGS(DeleteUserSessionRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_DELETE_USER_SESSION_REQUEST_FIELDS)

} // namespace client_server_protocol
