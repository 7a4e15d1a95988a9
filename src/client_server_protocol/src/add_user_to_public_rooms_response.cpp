/*
 * Converts AddUserToPublicRoomsResponse to and from an ArgList and renders it for logs. fromArgs
 * reads the request id, the error bytes and the room id list in sequence with an ArgReader,
 * checking for a failed read once at the end. It decodes the error only after every read has
 * succeeded. toArgs starts from the base class's request id and error arguments and appends the
 * list, matching that read order.
 */
#include "client_server_protocol/src/add_user_to_public_rooms_response.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

AddUserToPublicRoomsResponse::AddUserToPublicRoomsResponse()
    : Response(NetworkMessageType::AddUserToPublicRoomsResponse)
{
}

AddUserToPublicRoomsResponse::AddUserToPublicRoomsResponse(qint32 requestId, const ResponseError &error)
    : Response(NetworkMessageType::AddUserToPublicRoomsResponse, requestId, error)
{
}

AddUserToPublicRoomsResponse::AddUserToPublicRoomsResponse(qint32 requestId, const ResponseError &error,
                                                           const QList<qint64> &userAddedToRoomIds)
    : Response(NetworkMessageType::AddUserToPublicRoomsResponse, requestId, error)
    , m_userAddedToRoomIds(userAddedToRoomIds)
{
}

AddUserToPublicRoomsResponse AddUserToPublicRoomsResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    // Kept as raw bytes here; turning them into a ResponseError waits until the read as a whole
    // has succeeded.
    const QByteArray errorBytes = reader.readByteArray();
    const QList<qint64> userAddedToRoomIds = reader.readInt64List();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return AddUserToPublicRoomsResponse();
    }
    // The list is stored as read, e.g. [5, 3, 5] stays [5, 3, 5] with its order and repeat.
    return AddUserToPublicRoomsResponse(requestId, ResponseError::fromByteArray(errorBytes), userAddedToRoomIds);
}

ArgList AddUserToPublicRoomsResponse::toArgs() const
{
    // requestIdAndErrorArgs supplies the first two arguments, so only the third is appended here.
    ArgList args = requestIdAndErrorArgs();
    args.appendInt64List(m_userAddedToRoomIds);
    return args;
}

QString AddUserToPublicRoomsResponse::toString() const
{
    // The base builder already holds the shared response fields; only the room list is added.
    DebugStringBuilder builder = debugStringBuilder();
    builder.addInt64List(QStringLiteral("m_userAddedToRoomIds"), m_userAddedToRoomIds);
    return builder.toString();
}

} // namespace client_server_protocol
