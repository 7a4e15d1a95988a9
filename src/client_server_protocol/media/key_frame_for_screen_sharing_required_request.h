#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_KEY_FRAME_FOR_SCREEN_SHARING_REQUIRED_REQUEST_FIELDS(F) \
    F(roomId, Int64WithNull<-1>)                                                       \
    F(screenPublisherUserId, Int64WithNull<-1>)

namespace client_server_protocol {

// A viewer asks the publisher of a room's screen sharing for a key frame; the
// publisher's sessions get KeyFrameForScreenSharingRequiredEvent. Answered by
// KeyFrameForScreenSharingRequiredResponse.
//
// Arguments: Int32 request id, Int64 room id, Int64 publisher user id.
class KeyFrameForScreenSharingRequiredRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(KeyFrameForScreenSharingRequiredRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_KEY_FRAME_FOR_SCREEN_SHARING_REQUIRED_REQUEST_FIELDS)
};

class KeyFrameForScreenSharingRequiredResponse
    : public FieldlessResponse<KeyFrameForScreenSharingRequiredResponse,
                               NetworkMessageType::KeyFrameForScreenSharingRequiredResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
