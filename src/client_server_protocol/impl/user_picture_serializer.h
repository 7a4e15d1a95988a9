#pragma once

#include "persistent_data_entities/user/user_picture.h"

#include <QtCore/QByteArray>

namespace client_server_protocol_impl {

// The byte form of a UserPicture inside a message's ByteArray argument: empty
// for the null picture, else an ArgList of Int64 user id, ByteArray image,
// ByteArray properties (empty: the record has none), Int64 created and Int64
// last-modified time.
//
// Stateless; any thread.
class UserPictureSerializer
{
public:
    UserPictureSerializer() = delete;

    // Empty bytes give the null picture and true. Bytes that are no ArgList,
    // or whose first five elements are missing or of another type, log the
    // reader's error at critical level and give false, *userPicture
    // unchanged. The content of the properties element is ignored.
    static bool fromByteArray(const QByteArray &bytes, UserPicture *userPicture);
    static QByteArray toByteArray(const UserPicture &userPicture);
};

} // namespace client_server_protocol_impl
