#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

// An access token of the web API. The token bytes are the SHA-1 digest of the
// secret the client presents; the secret itself is never kept.
//
// Byte form: an ArgList of Int64 user id, Int64 expiry (UTC ms, -1 for none)
// and ByteArray token. The null token writes empty bytes.
class WebApiAccessToken
{
public:
    // The null token.
    WebApiAccessToken() = default;
    WebApiAccessToken(qint64 userId, qint64 expireUtcInMillis, const QByteArray &token);

    // Bytes that cannot be read (no list, a missing element or one of another
    // type) log "Wrong args" at critical level and give the null token.
    // Elements after the third are ignored.
    [[nodiscard]] static WebApiAccessToken fromByteArray(const QByteArray &bytes);
    QByteArray toByteArray() const;

    bool isNull() const { return m_isNull; }
    qint64 userId() const { return m_userId; }
    qint64 expireUtcInMillis() const { return m_expireUtcInMillis; }
    const QByteArray &token() const { return m_token; }

private:
    bool m_isNull = true;
    qint64 m_userId = 0;
    qint64 m_expireUtcInMillis = 0;
    QByteArray m_token;
};
