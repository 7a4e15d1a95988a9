#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_ADD_USER_TO_PUBLIC_ROOMS_RESPONSE_FIELDS(F) \
    F(userAddedToRoomIds, Int64List)

namespace client_server_protocol {

// Answers AddUserToPublicRoomsRequest: the outcome and the rooms to which the
// user was added.
//
// Arguments: Int32 request id, ByteArray error, Int64List room ids, in the
// order given (a list, not a set: it is neither sorted nor rid of repeats).
class AddUserToPublicRoomsResponse : public Response
{
public:
    // The error constructor: no rooms.
    AddUserToPublicRoomsResponse(qint32 requestId, const ResponseError &error);

    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(AddUserToPublicRoomsResponse, ResponseWithError,
                                          CLIENT_SERVER_PROTOCOL_ADD_USER_TO_PUBLIC_ROOMS_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
