/*
 * Converts UserPictureResponse to and from its argument list and its text. fromArgs reads the
 * request id, status byte, user id and picture bytes in that order, decodes the picture with
 * UserPictureSerializer and maps the byte through castToStatus. toArgs writes the same four in the
 * same order, so the two must change together. No error field travels, so both constructors hand
 * Response an empty ResponseError.
 */
#include "client_server_protocol/user/user_picture_response.h"

#include "client_server_protocol/impl/user_picture_serializer.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

UserPictureResponse::UserPictureResponse()
    : Response(NetworkMessageType::UserPictureResponse)
    , m_status(StatusNotModified)
    , m_userId(0)
{
}

UserPictureResponse::UserPictureResponse(qint32 requestId, Status status, qint64 userId,
                                         const UserPicture &userPicture)
    : Response(NetworkMessageType::UserPictureResponse, requestId, ResponseError())
    , m_status(status)
    , m_userId(userId)
    , m_userPicture(userPicture)
{
}

UserPictureResponse::Status UserPictureResponse::castToStatus(qint8 statusValue)
{
    switch (statusValue) {
    case StatusNotFound:
    case StatusNotModified:
    case CreatedOrUpdated:
        // The three accepted values equal the enumerators' numbers, so the cast keeps the value;
        // for example, 2 gives CreatedOrUpdated.
        return static_cast<Status>(statusValue);
    default:
        qCritical() << "Unexpected statusValue:" << int(statusValue);
        return StatusNotModified;
    }
}

QString UserPictureResponse::displayName(Status status)
{
    switch (status) {
    case StatusNotFound:
        return QStringLiteral("StatusNotFound");
    case StatusNotModified:
        return QStringLiteral("StatusNotModified");
    case CreatedOrUpdated:
        return QStringLiteral("CreatedOrUpdated");
    }
    // This line is reached only when no case matched, because every listed case returns; a Status
    // built by an unchecked cast can hold such a value.
    qCritical() << "Unexpected status:" << int(status);
    return QString::number(int(status));
}

UserPictureResponse UserPictureResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint8 statusValue = reader.readInt8();
    const qint64 userId = reader.readInt64();
    const QByteArray pictureBytes = reader.readByteArray();
    UserPicture userPicture;
    // The || short-circuits, so after a failed read the picture bytes are never decoded.
    if (reader.hasError()
        || !client_server_protocol_impl::UserPictureSerializer::fromByteArray(pictureBytes, &userPicture)) {
        qCritical() << "Wrong args:" << args.toString();
        return UserPictureResponse();
    }
    // castToStatus runs only after the checks pass, so an unknown status byte such as 7 still
    // yields a response, with StatusNotModified.
    return UserPictureResponse(requestId, castToStatus(statusValue), userId, userPicture);
}

ArgList UserPictureResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt8(m_status);
    args.appendInt64(m_userId);
    // The picture is encoded with the same serializer that fromArgs decodes with, so a written
    // picture reads back as the same picture.
    args.appendByteArray(client_server_protocol_impl::UserPictureSerializer::toByteArray(m_userPicture));
    return args;
}

QString UserPictureResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("displayName(m_status)"), displayName(m_status));
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.add(QStringLiteral("m_userPicture.toString()"), m_userPicture.toString());
    return builder.toString();
}

} // namespace client_server_protocol
