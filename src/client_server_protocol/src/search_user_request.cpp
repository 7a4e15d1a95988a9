/*
 * Wraps a user search phrase with its request id for transport. toArgs writes the id and then the
 * phrase, and fromArgs reads them back at indexes 0 and 1. An empty phrase is carried like any
 * other.
 */
#include "client_server_protocol/src/search_user_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SearchUserRequest::SearchUserRequest()
    : Request(NetworkMessageType::SearchUserRequest)
{
}

SearchUserRequest::SearchUserRequest(qint32 requestId, const QString &searchPhrase)
    : Request(NetworkMessageType::SearchUserRequest, requestId)
    , m_searchPhrase(searchPhrase)
{
}

SearchUserRequest SearchUserRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QString searchPhrase;
    // Extra arguments after index 1 are never checked, so a longer list still parses.
    if (!args.getInt32(0, &requestId) || !args.getString(1, &searchPhrase)) {
        qCritical() << "Wrong args:" << args.toString();
        return SearchUserRequest();
    }
    return SearchUserRequest(requestId, searchPhrase);
}

ArgList SearchUserRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_searchPhrase);
    return args;
}

QString SearchUserRequest::toString() const
{
    // Builds from the type name and adds the null flag itself before the phrase.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_searchPhrase"), m_searchPhrase);
    return builder.toString();
}

} // namespace client_server_protocol
