/*
 * Converts a request for several users' thumbnails between an ArgList and the object: an Int32
 * request id, then the id set handled by IdSetArgs. toString reports the null flag and the number
 * of ids only.
 */
#include "client_server_protocol/src/user_thumbnails_request.h"

#include "client_server_protocol/src/impl/id_set_args.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

UserThumbnailsRequest::UserThumbnailsRequest()
    : Request(NetworkMessageType::UserThumbnailsRequest)
{
}

UserThumbnailsRequest::UserThumbnailsRequest(qint32 requestId, const FlatSet<qint64> &userIds)
    : Request(NetworkMessageType::UserThumbnailsRequest, requestId)
    , m_userIds(userIds)
{
}

UserThumbnailsRequest UserThumbnailsRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    // IdSetArgs reads from the same reader, so the single hasError check below covers its element
    // as well as the request id.
    const FlatSet<qint64> userIds = client_server_protocol_impl::IdSetArgs::read(&reader);
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return UserThumbnailsRequest();
    }
    return UserThumbnailsRequest(requestId, userIds);
}

ArgList UserThumbnailsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // IdSetArgs appends after the request id, the order in which fromArgs reads them.
    client_server_protocol_impl::IdSetArgs::append(&args, m_userIds);
    return args;
}

QString UserThumbnailsRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_userIds.size()"), QString::number(m_userIds.values().size()));
    return builder.toString();
}

} // namespace client_server_protocol
