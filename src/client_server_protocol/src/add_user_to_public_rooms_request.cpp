/*
 * Converts AddUserToPublicRoomsRequest to and from an ArgList of request id, user id and room id
 * set, and renders it for logs. fromArgs reads the three values in order with an ArgReader and
 * checks its error flag only once, after the last read, so a failure at any position gives the
 * null request. toArgs writes the same three values in the same order, so its output reads back
 * through fromArgs.
 */
#include "client_server_protocol/src/add_user_to_public_rooms_request.h"

#include "client_server_protocol/src/impl/id_set_args.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

AddUserToPublicRoomsRequest::AddUserToPublicRoomsRequest()
    : Request(NetworkMessageType::AddUserToPublicRoomsRequest)
    , m_userId(0)
{
}

AddUserToPublicRoomsRequest::AddUserToPublicRoomsRequest(qint32 requestId, qint64 userId,
                                                         const FlatSet<qint64> &roomIds)
    : Request(NetworkMessageType::AddUserToPublicRoomsRequest, requestId)
    , m_userId(userId)
    , m_roomIds(roomIds)
{
}

AddUserToPublicRoomsRequest AddUserToPublicRoomsRequest::fromArgs(const ArgList &args)
{
    // All three reads run before the single hasError check; if an early read fails, whatever the
    // later reads return is dropped along with them.
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint64 userId = reader.readInt64();
    // The set is read through IdSetArgs, the same helper toArgs writes with, so both sides share
    // one format.
    const FlatSet<qint64> roomIds = client_server_protocol_impl::IdSetArgs::read(&reader);
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return AddUserToPublicRoomsRequest();
    }
    return AddUserToPublicRoomsRequest(requestId, userId, roomIds);
}

ArgList AddUserToPublicRoomsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    // Matches the IdSetArgs::read call in fromArgs; changing one without the other breaks the
    // round trip.
    client_server_protocol_impl::IdSetArgs::append(&args, m_roomIds);
    return args;
}

QString AddUserToPublicRoomsRequest::toString() const
{
    // Seeded with the type name and the null flag only, so no request id appears in the text.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.addInt64List(QStringLiteral("m_roomIds"), m_roomIds.values());
    return builder.toString();
}

} // namespace client_server_protocol
