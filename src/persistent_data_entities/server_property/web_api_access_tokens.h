#pragma once

#include "persistent_data_entities/server_property/web_api_access_token.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The access tokens of the web API, at most one per user, with an index from
// token bytes to their holders for the lookup of a presented token. Never
// holds a null token. The index holds exactly the tokens of the map: a user's
// replaced token no longer authenticates, and every token authenticates its
// own holder whatever was inserted before. Bytes that several users hold
// (only crafted or copied data can do that) authenticate none of them.
//
// Byte form: an ArgList of one ByteArray per token, ascending by user id, each
// holding the token's own blob. The empty set writes empty bytes.
class WebApiAccessTokens
{
public:
    WebApiAccessTokens() = default;

    // Adds the user's token, replacing (and unindexing) the user's earlier
    // one. A null token logs "token.isNull()" at critical level and changes
    // nothing.
    void insert(const WebApiAccessToken &token);

    // The user whose token has exactly these bytes; -1 when there is none,
    // and -1 with a warning when several users hold these bytes.
    qint64 userIdByToken(const QByteArray &token) const;

    // On success *out is replaced and true returned. Bytes that are no list,
    // or an element that is no ByteArray, log "Wrong args" at critical level
    // and return false with *out untouched. An element holding no token blob
    // is skipped (its reader logs); of two tokens of one user the later wins.
    [[nodiscard]] static bool fromByteArray(const QByteArray &bytes, WebApiAccessTokens *out);
    // As above; bytes that cannot be read give the empty set.
    [[nodiscard]] static WebApiAccessTokens fromByteArray(const QByteArray &bytes);
    QByteArray toByteArray() const;

    const QMap<qint64, WebApiAccessToken> &userIdToTokenMap() const { return m_userIdToTokenMap; }

    // The number of tokens only; tokens are never printed.
    QString toString() const;

private:
    // Drops userId from the holders of the token bytes.
    void unindex(const QByteArray &token, qint64 userId);

    QMap<qint64, WebApiAccessToken> m_userIdToTokenMap;
    // Token bytes to every user holding them: one user in all but crafted data.
    QHash<QByteArray, QList<qint64>> m_tokenToUserIdsMap;
};
