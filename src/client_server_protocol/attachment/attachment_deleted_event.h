#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_ATTACHMENT_DELETED_EVENT_FIELDS(F) \
    F(attachmentId, Int64)

namespace client_server_protocol {

// An attachment was deleted; carries its id alone and is sent to every
// connection of the members of its text message's room.
//
// Argument: Int64 attachment id.
class AttachmentDeletedEvent : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(AttachmentDeletedEvent, Event,
                                          CLIENT_SERVER_PROTOCOL_ATTACHMENT_DELETED_EVENT_FIELDS)
};

} // namespace client_server_protocol
