/*
 * Reads UserPicturesChecksumResponse from its arguments by hand so that the all-users checksum may
 * be absent. toArgs and toString come from the shared field macros. A missing request id or first
 * checksum gives the null response.
 */
#include "client_server_protocol/user/user_pictures_checksum_response.h"

#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

UserPicturesChecksumResponse UserPicturesChecksumResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QByteArray byMutualRoomsChecksum = reader.readByteArray();
    // A sender may leave out the second checksum: when nothing follows the first, allChecksum
    // stays an empty QByteArray and reading does not fail.
    const QByteArray allChecksum = reader.hasNext() ? reader.readByteArray() : QByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return UserPicturesChecksumResponse();
    }
    return UserPicturesChecksumResponse(requestId, byMutualRoomsChecksum, allChecksum);
}

CLIENT_SERVER_PROTOCOL_DEFINE_TO_ARGS(UserPicturesChecksumResponse, Response,
                                      CLIENT_SERVER_PROTOCOL_USER_PICTURES_CHECKSUM_RESPONSE_FIELDS)
CLIENT_SERVER_PROTOCOL_DEFINE_TO_STRING(UserPicturesChecksumResponse, Response,
                                        CLIENT_SERVER_PROTOCOL_USER_PICTURES_CHECKSUM_RESPONSE_FIELDS)

} // namespace client_server_protocol
