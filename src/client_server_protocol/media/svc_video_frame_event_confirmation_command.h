#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SVC_VIDEO_FRAME_EVENT_CONFIRMATION_COMMAND_FIELDS(F) \
    F(svcVideoFrameEventId, Int64)                                                  \
    F(clientUtcTimestampInMillis, Int64)

namespace client_server_protocol {

// A client confirms an SvcVideoFrameEvent; handed to the confirming session's
// video quality manager, never answered.
//
// Arguments: Int64 event id, Int64 the client's UTC time in milliseconds.
class SvcVideoFrameEventConfirmationCommand : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SvcVideoFrameEventConfirmationCommand, Event,
                                          CLIENT_SERVER_PROTOCOL_SVC_VIDEO_FRAME_EVENT_CONFIRMATION_COMMAND_FIELDS)
};

} // namespace client_server_protocol
