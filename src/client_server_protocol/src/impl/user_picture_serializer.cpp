/*
 * Turns a UserPicture into ArgList bytes and back, as five fields: user id, image data, properties
 * and two UTC millisecond timestamps. An empty byte array and a null picture stand for each other
 * in both directions.
 */
#include "client_server_protocol/src/impl/user_picture_serializer.h"

#include "qtaux/qtaux_core/src/serialization/arg_list.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol_impl {

bool UserPictureSerializer::fromByteArray(const QByteArray &bytes, UserPicture *userPicture)
{
    // Empty bytes decode to the null picture and count as success, matching the empty output for a
    // null picture.
    if (bytes.isEmpty()) {
        *userPicture = UserPicture();
        return true;
    }
    ArgReader reader(bytes);
    const qint64 userId = reader.readInt64();
    const QByteArray imageData = reader.readByteArray();
    // The value read here is discarded, but the read still moves the reader past it, so the two
    // timestamps are read from their own positions.
    reader.readByteArray(); // The properties: the record has none to read.
    const qint64 createdUtcMillis = reader.readInt64();
    const qint64 lastModifiedUtcMillis = reader.readInt64();
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    *userPicture = UserPicture(userId, imageData, UserPictureProperties(), createdUtcMillis, lastModifiedUtcMillis);
    return true;
}

QByteArray UserPictureSerializer::toByteArray(const UserPicture &userPicture)
{
    if (userPicture.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt64(userPicture.userId());
    args.appendByteArray(userPicture.imageData());
    // Properties are written as a nested byte array, which keeps the same five-field layout that
    // fromByteArray reads.
    args.appendByteArray(userPicture.properties().toByteArray());
    args.appendInt64(userPicture.createdUtcMillis());
    args.appendInt64(userPicture.lastModifiedUtcMillis());
    return args.toByteArray();
}

} // namespace client_server_protocol_impl
