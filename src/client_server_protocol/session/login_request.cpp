/*
 * Reads a LoginRequest from its argument list by hand, accepting shorter lists; writing and text
 * come from the field-list macros.
 */
#include "client_server_protocol/session/login_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

LoginRequest LoginRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QString userName;
    QString password;
    qint8 clientTypeValue = ClientType::Unknown;
    QString clientDeviceToken;
    bool isClientSignedByProductionCertificate = true;
    // Example: with five arguments, count() < 5 is false, so the type and token are read; count()
    // < 6 is true, so reading the flag is skipped and it stays true.
    const bool isRead = args.getInt32(0, &requestId) && args.getString(1, &userName)
        && args.getString(2, &password)
        && (args.count() < 5 || (args.getInt8(3, &clientTypeValue) && args.getString(4, &clientDeviceToken)))
        && (args.count() < 6 || args.getBool(5, &isClientSignedByProductionCertificate));
    if (!isRead) {
        // The 2 is the password's index in the argument list.
        qCritical() << "Wrong args:" << argsTextWithoutSecret(args, 2);
        return LoginRequest();
    }
    return LoginRequest(requestId, userName, password, ClientType::fromInt(clientTypeValue), clientDeviceToken,
                        isClientSignedByProductionCertificate);
}

CLIENT_SERVER_PROTOCOL_DEFINE_TO_ARGS(LoginRequest, Request, CLIENT_SERVER_PROTOCOL_LOGIN_REQUEST_FIELDS)

CLIENT_SERVER_PROTOCOL_DEFINE_TO_STRING(LoginRequest, Request, CLIENT_SERVER_PROTOCOL_LOGIN_REQUEST_FIELDS)

} // namespace client_server_protocol
