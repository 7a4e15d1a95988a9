/*
 * Keeps each user's web API access token in two maps, user id to token and token bytes to user id,
 * so a token can be found from either side. insert keeps both maps in step; the byte form is an
 * ArgList of encoded tokens.
 */
#include "persistent_data_entities/src/server_property/web_api_access_tokens.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/prime/string_util.h"
#include "qtaux/qtaux_core/src/serialization/arg_list.h"

#include <QtCore/QDebug>

void WebApiAccessTokens::insert(const WebApiAccessToken &token)
{
    // A null token is dropped with a log and changes neither map.
    if (token.isNull()) {
        qCritical() << "token.isNull()";
        return;
    }
    const auto previous = m_userIdToTokenMap.constFind(token.userId());
    if (previous != m_userIdToTokenMap.cend()) {
        // Only when the index still points at this user: the same bytes may
        // since have been given to another user.
        const auto indexed = m_tokenToUserIdMap.constFind(previous->token());
        if (indexed != m_tokenToUserIdMap.cend() && indexed.value() == token.userId()) {
            m_tokenToUserIdMap.erase(indexed);
        }
    }
    m_userIdToTokenMap.insert(token.userId(), token);
    m_tokenToUserIdMap.insert(token.token(), token.userId());
}

qint64 WebApiAccessTokens::userIdByToken(const QByteArray &token) const
{
    // -1 means no user holds these bytes.
    return m_tokenToUserIdMap.value(token, -1);
}

bool WebApiAccessTokens::fromByteArray(const QByteArray &bytes, WebApiAccessTokens *out)
{
    ArgList args;
    if (!ArgList::fromByteArray(bytes, &args)) {
        qCritical() << "Wrong args";
        return false;
    }
    WebApiAccessTokens tokens;
    // Any element that is not a byte array fails the whole read and leaves out unchanged.
    for (qsizetype i = 0; i < args.count(); ++i) {
        QByteArray tokenBytes;
        if (!args.getByteArray(i, &tokenBytes)) {
            qCritical() << "Wrong args";
            return false;
        }
        const WebApiAccessToken token = WebApiAccessToken::fromByteArray(tokenBytes);
        // Elements that decode to a null token are skipped silently; a later token for the same
        // user replaces the earlier one through insert.
        if (!token.isNull()) {
            tokens.insert(token);
        }
    }
    *out = tokens;
    return true;
}

WebApiAccessTokens WebApiAccessTokens::fromByteArray(const QByteArray &bytes)
{
    WebApiAccessTokens tokens;
    // A failed read gives an empty set; only the log tells it apart from one with no tokens.
    fromByteArray(bytes, &tokens);
    return tokens;
}

QByteArray WebApiAccessTokens::toByteArray() const
{
    ArgList args;
    for (const WebApiAccessToken &token : m_userIdToTokenMap) {
        args.appendByteArray(token.toByteArray());
    }
    return args.toByteArray();
}

QString WebApiAccessTokens::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("WebApiAccessTokens::toString")));
    // Only the count is written, never the token bytes.
    builder.add(QStringLiteral("m_userIdToTokenMap.size()"), QString::number(m_userIdToTokenMap.size()));
    return builder.toString();
}
