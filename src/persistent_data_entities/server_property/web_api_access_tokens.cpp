/*
 * Keeps the web API tokens in two structures that insert() keeps in step: a map from user id to
 * token, and a hash from token bytes to the users holding them, which userIdByToken() uses to
 * resolve a presented token. Reading adds each element through insert(), so loaded data gets the
 * same replacing and indexing rules as live inserts. Writing walks the map, so tokens come out in
 * ascending user id order. toString() reports only the count.
 */
#include "persistent_data_entities/server_property/web_api_access_tokens.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QDebug>
#include <QtCore/QStringList>

void WebApiAccessTokens::insert(const WebApiAccessToken &token)
{
    if (token.isNull()) {
        qCritical() << "token.isNull()";
        return;
    }
    // The old token is unindexed before the map entry is replaced. Otherwise the old bytes would
    // still list this user as holder and would keep authenticating it.
    const auto previous = m_userIdToTokenMap.constFind(token.userId());
    if (previous != m_userIdToTokenMap.cend()) {
        unindex(previous->token(), token.userId());
    }
    m_userIdToTokenMap.insert(token.userId(), token);
    // operator[] creates an empty list for bytes not yet indexed. A user inserting the same bytes
    // again was removed by unindex() above, so the user still appears once.
    m_tokenToUserIdsMap[token.token()].append(token.userId());
}

void WebApiAccessTokens::unindex(const QByteArray &token, qint64 userId)
{
    const auto holders = m_tokenToUserIdsMap.find(token);
    if (holders == m_tokenToUserIdsMap.end()) {
        return;
    }
    // removeOne drops a single occurrence. Erasing the emptied list keeps every key with at least
    // one holder, which lets userIdByToken() call constFirst() without a size check.
    holders->removeOne(userId);
    if (holders->isEmpty()) {
        m_tokenToUserIdsMap.erase(holders);
    }
}

qint64 WebApiAccessTokens::userIdByToken(const QByteArray &token) const
{
    const auto holders = m_tokenToUserIdsMap.constFind(token);
    if (holders == m_tokenToUserIdsMap.cend()) {
        return -1;
    }
    // Example: if users 5 and 9 both hold the bytes, the warning lists "5, 9" and the result is -1
    // for both.
    if (holders->size() > 1) {
        // Whom it was meant for cannot be told; the token bytes stay out of the log.
        QStringList userIds;
        for (const qint64 userId : *holders) {
            userIds.append(QString::number(userId));
        }
        qWarning().noquote() << "Web API token held by several users authenticates none of them; users:"
                             << userIds.join(QStringLiteral(", "));
        return -1;
    }
    return holders->constFirst();
}

bool WebApiAccessTokens::fromByteArray(const QByteArray &bytes, WebApiAccessTokens *out)
{
    ArgList args;
    if (!ArgList::fromByteArray(bytes, &args)) {
        qCritical() << "Wrong args";
        return false;
    }
    // The set is built locally and copied out only at the end, so a failure part way leaves *out
    // unchanged.
    WebApiAccessTokens tokens;
    for (qsizetype i = 0; i < args.count(); ++i) {
        QByteArray tokenBytes;
        if (!args.getByteArray(i, &tokenBytes)) {
            qCritical() << "Wrong args";
            return false;
        }
        const WebApiAccessToken token = WebApiAccessToken::fromByteArray(tokenBytes);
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
    // Bytes that do not read are logged there and give the defaults.
    (void)fromByteArray(bytes, &tokens);
    return tokens;
}

QByteArray WebApiAccessTokens::toByteArray() const
{
    ArgList args;
    // QMap iterates in ascending key order, so the same set always writes the same bytes.
    for (const WebApiAccessToken &token : m_userIdToTokenMap) {
        args.appendByteArray(token.toByteArray());
    }
    return args.toByteArray();
}

QString WebApiAccessTokens::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("WebApiAccessTokens::toString")));
    builder.add(QStringLiteral("m_userIdToTokenMap.size()"), QString::number(m_userIdToTokenMap.size()));
    return builder.toString();
}
