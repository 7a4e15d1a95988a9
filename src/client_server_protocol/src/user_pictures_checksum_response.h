#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"

namespace client_server_protocol {

// The answer to UserPicturesChecksumRequest: two checksums over the users'
// pictures, of the users who share a room with the requester and of all
// users, as opaque bytes. No error travels; a read message holds NoError.
//
// Arguments: Int32 request id, ByteArray mutual-rooms checksum, ByteArray
// all-users checksum (optional when read).
class UserPicturesChecksumResponse : public Response
{
public:
    // The null response: both checksums empty.
    UserPicturesChecksumResponse();
    UserPicturesChecksumResponse(qint32 requestId, const QByteArray &byMutualRoomsUserPicturesChecksum,
                                 const QByteArray &allUserPicturesChecksum);

    const QByteArray &byMutualRoomsUserPicturesChecksum() const { return m_byMutualRoomsUserPicturesChecksum; }
    const QByteArray &allUserPicturesChecksum() const { return m_allUserPicturesChecksum; }

    // In sequence: the request id and the first checksum are required; the
    // second is read when a further element follows, and is empty when none
    // does. A missing or mistyped element logs "Wrong args:" at critical level
    // and gives the null response.
    static UserPicturesChecksumResponse fromArgs(const ArgList &args);
    // Always all three arguments.
    ArgList toArgs() const override;
    // The checksums in lowercase hexadecimal.
    QString toString() const override;

private:
    QByteArray m_byMutualRoomsUserPicturesChecksum;
    QByteArray m_allUserPicturesChecksum;
};

} // namespace client_server_protocol
