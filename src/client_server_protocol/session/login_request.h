#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/session/client_type.h"

#define CLIENT_SERVER_PROTOCOL_LOGIN_REQUEST_FIELDS(F)    \
    F(userName, String)                                   \
    F(password, PasswordNotShown)                         \
    F(clientType, Enum8<ClientType, ClientType::Unknown>) \
    F(clientDeviceToken, StringShownByCharacterCount)     \
    F(isClientSignedByProductionCertificate, Bool)

namespace client_server_protocol {

// Credentials and the client's kind and push token. Allowed before login;
// answered by LoginResponse.
//
// Arguments: Int32 request id, String user name, String password, then Int8
// client type and String device token together when the list holds at least
// five, then Bool production-certificate flag when it holds at least six.
class LoginRequest : public Request
{
    // By index. With four or fewer arguments the client type is Unknown and the
    // token empty (a fourth argument is ignored); with five or fewer the flag is
    // true. A missing or mistyped argument that the count calls for logs
    // "Wrong args:" (with the list's text less the password) at critical level
    // and gives the null request. An unknown client type reads as Unknown with
    // ClientType's own log.
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(LoginRequest, Request, CLIENT_SERVER_PROTOCOL_LOGIN_REQUEST_FIELDS)
};

} // namespace client_server_protocol
