#pragma once

#include <QtCore/QString>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/impl/user_picture_serializer.h"
#include "persistent_data_entities/user/user_picture.h"

#define CLIENT_SERVER_PROTOCOL_USER_PICTURE_CHANGED_EVENT_FIELDS(F)                                            \
    F(userPicture, SerializedShownByToString<UserPicture, client_server_protocol_impl::UserPictureSerializer>)

namespace client_server_protocol {

// Announces that a user's picture was created, changed or removed. A removed
// picture travels as a record of that user with empty image data and times 0.
// Never compressed.
//
// Argument: ByteArray the picture (UserPictureSerializer form).
class UserPictureChangedEvent : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(UserPictureChangedEvent, Event,
                                          CLIENT_SERVER_PROTOCOL_USER_PICTURE_CHANGED_EVENT_FIELDS)
};

} // namespace client_server_protocol
