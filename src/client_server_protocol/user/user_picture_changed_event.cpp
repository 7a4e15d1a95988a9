/*
 * Defines UserPictureChangedEvent's message members from its one field, a picture in
 * UserPictureSerializer form.
 */
#include "client_server_protocol/user/user_picture_changed_event.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(UserPictureChangedEvent, Event,
                                      CLIENT_SERVER_PROTOCOL_USER_PICTURE_CHANGED_EVENT_FIELDS)

} // namespace client_server_protocol
