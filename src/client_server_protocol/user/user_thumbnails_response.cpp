/*
 * Converts UserThumbnailsResponse between a QMap from user id to thumbnail bytes and a flat
 * argument list: the request id, a count, then each key and its value in turn. fromArgs reads by
 * index. toArgs writes in the map's key order, so the pairs come out ascending by user id.
 */
#include "client_server_protocol/user/user_thumbnails_response.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

UserThumbnailsResponse::UserThumbnailsResponse()
    : Response(NetworkMessageType::UserThumbnailsResponse)
{
}

UserThumbnailsResponse::UserThumbnailsResponse(qint32 requestId, const QMap<qint64, QByteArray> &userThumbnails)
    : Response(NetworkMessageType::UserThumbnailsResponse, requestId, ResponseError())
    , m_userThumbnails(userThumbnails)
{
}

UserThumbnailsResponse UserThumbnailsResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint32 count = 0;
    bool ok = args.getInt32(0, &requestId) && args.getInt32(1, &count);
    QMap<qint64, QByteArray> userThumbnails;
    for (qsizetype i = 0; ok && i < count; ++i) {
        qint64 userId = 0;
        QByteArray thumbnail;
        // Pair i sits at indexes 2+2i and 3+2i, after the request id and the count; for example,
        // the second pair (i=1) is read from indexes 4 and 5.
        ok = args.getInt64(2 + 2 * i, &userId) && args.getByteArray(3 + 2 * i, &thumbnail);
        if (ok)
            userThumbnails.insert(userId, thumbnail);
    }
    if (!ok) {
        qCritical() << "Wrong args:" << args.toString();
        return UserThumbnailsResponse();
    }
    return UserThumbnailsResponse(requestId, userThumbnails);
}

ArgList UserThumbnailsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The count is written as an Int32 because fromArgs reads it with getInt32.
    args.appendInt32(qint32(m_userThumbnails.size()));
    for (auto it = m_userThumbnails.cbegin(); it != m_userThumbnails.cend(); ++it) {
        args.appendInt64(it.key());
        args.appendByteArray(it.value());
    }
    return args;
}

QString UserThumbnailsResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_userThumbnails.count()"), QString::number(m_userThumbnails.size()));
    return builder.toString();
}

} // namespace client_server_protocol
