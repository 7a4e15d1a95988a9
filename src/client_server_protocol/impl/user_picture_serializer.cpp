/*
 * Reads and writes a UserPicture through the UserPictureFields table, whose Field order is the
 * wire order in both directions; reading logs failures. Both methods only forward to the table, so
 * a format change is a change to that Field list alone.
 */
#include "client_server_protocol/impl/user_picture_serializer.h"

#include "client_server_protocol/impl/record_fields.h"

namespace client_server_protocol_impl {

namespace record_fields {

using UserPictureFields = RecordFields<UserPicture, ReadErrors::Logged,
                                       Field<&UserPicture::userId, Int64>,
                                       Field<&UserPicture::imageData, Bytes>,
                                       Field<&UserPicture::properties, PropertiesNotRead<UserPictureProperties>>,
                                       Field<&UserPicture::createdUtcMillis, Int64>,
                                       Field<&UserPicture::lastModifiedUtcMillis, Int64>>;

} // namespace record_fields

using record_fields::UserPictureFields;

bool UserPictureSerializer::fromByteArray(const QByteArray &bytes, UserPicture *userPicture)
{
    return UserPictureFields::fromByteArray(bytes, userPicture);
}

QByteArray UserPictureSerializer::toByteArray(const UserPicture &userPicture)
{
    return UserPictureFields::toByteArray(userPicture);
}

} // namespace client_server_protocol_impl
