#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SEND_SCREEN_VIDEO_FRAME_REQUEST_FIELDS(F) \
    F(roomId, Int64WithNull<-1>)                                         \
    F(screenVideoFrameData, BytesShownAsLength)

namespace client_server_protocol {

// One coded screen frame that the sharing client sends to a room. Needs the
// room's screen-sharing permission; answered by SendScreenVideoFrameResponse,
// and the room's members get ScreenVideoFrameEvent. Never compressed.
//
// Arguments: Int32 request id, Int64 room id, ByteArray frame (coded by the
// clients; the server never reads it).
class SendScreenVideoFrameRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SendScreenVideoFrameRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_SEND_SCREEN_VIDEO_FRAME_REQUEST_FIELDS)
};

class SendScreenVideoFrameResponse
    : public FieldlessResponse<SendScreenVideoFrameResponse, NetworkMessageType::SendScreenVideoFrameResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
