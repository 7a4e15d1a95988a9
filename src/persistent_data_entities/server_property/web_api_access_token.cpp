/*
 * Converts one access token, made of a user id, an expiry in UTC milliseconds and the token bytes,
 * to and from an ArgList whose elements are read by index.
 */
#include "persistent_data_entities/server_property/web_api_access_token.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <QtCore/QDebug>

WebApiAccessToken::WebApiAccessToken(qint64 userId, qint64 expireUtcInMillis, const QByteArray &token)
    : m_isNull(false)
    , m_userId(userId)
    , m_expireUtcInMillis(expireUtcInMillis)
    , m_token(token)
{
}

WebApiAccessToken WebApiAccessToken::fromByteArray(const QByteArray &bytes)
{
    ArgList args;
    qint64 userId = 0;
    qint64 expireUtcInMillis = 0;
    QByteArray token;
    // The checks short-circuit: the first failing step skips the later reads, and any failure
    // gives the null token.
    if (!ArgList::fromByteArray(bytes, &args) || !args.getInt64(0, &userId) || !args.getInt64(1, &expireUtcInMillis)
        || !args.getByteArray(2, &token)) {
        qCritical() << "Wrong args";
        return WebApiAccessToken();
    }
    // Clears the null flag, so even a zero id, a zero expiry and empty token bytes make a value
    // token.
    return WebApiAccessToken(userId, expireUtcInMillis, token);
}

QByteArray WebApiAccessToken::toByteArray() const
{
    // The null token writes empty bytes rather than three zero elements.
    if (m_isNull) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt64(m_userId);
    args.appendInt64(m_expireUtcInMillis);
    args.appendByteArray(m_token);
    return args.toByteArray();
}
