#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_TRANSMIT_SVC_VIDEO_FRAME_RESPONSE_FIELDS(F) \
    F(serverUtcTimestampInMillis, Int64)

namespace client_server_protocol {

// Answers TransmitSvcVideoFrameRequest with the server's UTC time. Carries no
// error: a response read always has NoError.
//
// Arguments: Int32 request id, Int64 server UTC time in milliseconds since the
// epoch.
class TransmitSvcVideoFrameResponse : public Response
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(TransmitSvcVideoFrameResponse, Response,
                                          CLIENT_SERVER_PROTOCOL_TRANSMIT_SVC_VIDEO_FRAME_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
