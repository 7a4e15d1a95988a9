/*
 * Converts a request for users by id between an ArgList and the object: an Int32 request id, then
 * the id set read and written by IdSetArgs. Unlike the thumbnails request, toString lists every id
 * through addInt64List on top of debugStringBuilder().
 */
#include "client_server_protocol/src/users_by_user_ids_request.h"

#include "client_server_protocol/src/impl/id_set_args.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

UsersByUserIdsRequest::UsersByUserIdsRequest()
    : Request(NetworkMessageType::UsersByUserIdsRequest)
{
}

UsersByUserIdsRequest::UsersByUserIdsRequest(qint32 requestId, const FlatSet<qint64> &userIds)
    : Request(NetworkMessageType::UsersByUserIdsRequest, requestId)
    , m_userIds(userIds)
{
}

UsersByUserIdsRequest UsersByUserIdsRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    // The set is read through the same reader, so the one hasError check after it covers both
    // reads.
    const FlatSet<qint64> userIds = client_server_protocol_impl::IdSetArgs::read(&reader);
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return UsersByUserIdsRequest();
    }
    return UsersByUserIdsRequest(requestId, userIds);
}

ArgList UsersByUserIdsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // Written after the request id, the order fromArgs expects.
    client_server_protocol_impl::IdSetArgs::append(&args, m_userIds);
    return args;
}

QString UsersByUserIdsRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.addInt64List(QStringLiteral("m_userIds"), m_userIds.values());
    return builder.toString();
}

} // namespace client_server_protocol
