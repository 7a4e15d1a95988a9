#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/server_options/user_self_registration_options.h"

#define CLIENT_SERVER_PROTOCOL_SET_USER_SELF_REGISTRATION_OPTIONS_REQUEST_FIELDS(F) \
    F(userSelfRegistrationOptions, Record<UserSelfRegistrationOptions>)

namespace client_server_protocol {

// An administrator replaces the stored UserSelfRegistrationOptions (whether users may register themselves). The
// response carries only the error; the change is announced separately.
//
// Arguments: Int32 request id, ByteArray the record.
class SetUserSelfRegistrationOptionsRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetUserSelfRegistrationOptionsRequest, RequestWithoutNullInText,
                                          CLIENT_SERVER_PROTOCOL_SET_USER_SELF_REGISTRATION_OPTIONS_REQUEST_FIELDS)
};

class SetUserSelfRegistrationOptionsResponse : public FieldlessResponse<SetUserSelfRegistrationOptionsResponse,
                                                   NetworkMessageType::SetUserSelfRegistrationOptionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
