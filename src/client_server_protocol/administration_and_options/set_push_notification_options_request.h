#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/server_options/push_notification_options.h"

#define CLIENT_SERVER_PROTOCOL_SET_PUSH_NOTIFICATION_OPTIONS_REQUEST_FIELDS(F) \
    F(pushNotificationOptions, Record<PushNotificationOptions>)

namespace client_server_protocol {

// An administrator replaces the stored PushNotificationOptions (whether mobile push notifications are sent). The
// response carries only the error; the change is announced separately.
//
// Arguments: Int32 request id, ByteArray the record.
class SetPushNotificationOptionsRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetPushNotificationOptionsRequest, RequestWithoutNullInText,
                                          CLIENT_SERVER_PROTOCOL_SET_PUSH_NOTIFICATION_OPTIONS_REQUEST_FIELDS)
};

class SetPushNotificationOptionsResponse : public FieldlessResponse<SetPushNotificationOptionsResponse,
                                               NetworkMessageType::SetPushNotificationOptionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
