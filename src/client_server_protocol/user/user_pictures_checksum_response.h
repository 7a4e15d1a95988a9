#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_USER_PICTURES_CHECKSUM_RESPONSE_FIELDS(F)  \
    F(byMutualRoomsUserPicturesChecksum, BytesShownAsHex)                 \
    F(allUserPicturesChecksum, BytesShownAsHex)

namespace client_server_protocol {

// The answer to UserPicturesChecksumRequest: two checksums over the users'
// pictures, of the users who share a room with the requester and of all
// users, as opaque bytes. No error travels; a read message holds NoError.
//
// Arguments: Int32 request id, ByteArray mutual-rooms checksum, ByteArray
// all-users checksum (optional when read).
class UserPicturesChecksumResponse : public Response
{
    // Its own fromArgs: the request id and the first checksum are required;
    // the second is read when a further element follows, and is empty when
    // none does. toArgs always writes all three arguments.
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(UserPicturesChecksumResponse, Response,
                                          CLIENT_SERVER_PROTOCOL_USER_PICTURES_CHECKSUM_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
