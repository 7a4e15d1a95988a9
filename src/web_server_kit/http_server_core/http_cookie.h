#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

// A cookie as read from a request's "Cookie" header or set on a response. The
// default value is null; constructing it from a name and a value makes it
// non-null. Empty strings, a zero max-age and a null expiry mean "not set".
class HttpCookie
{
public:
    HttpCookie() = default;
    HttpCookie(const QString &name, const QString &value) : m_isNull(false), m_name(name), m_value(value) {}

    bool isNull() const { return m_isNull; }
    const QString &name() const { return m_name; }
    const QString &value() const { return m_value; }
    const QString &path() const { return m_path; }
    const QString &domain() const { return m_domain; }
    const QString &sameSite() const { return m_sameSite; }
    const QDateTime &expires() const { return m_expires; }
    qint64 maxAge() const { return m_maxAge; }
    bool isSecure() const { return m_secure; }
    bool isHttpOnly() const { return m_httpOnly; }

    void setValue(const QString &value) { m_value = value; }
    void setPath(const QString &path) { m_path = path; }
    void setDomain(const QString &domain) { m_domain = domain; }
    void setSameSite(const QString &sameSite) { m_sameSite = sameSite; }
    // Written as stored, followed by " GMT": store UTC.
    void setExpires(const QDateTime &expires) { m_expires = expires; }
    void setMaxAge(qint64 seconds) { m_maxAge = seconds; }
    void setSecure(bool secure) { m_secure = secure; }
    void setHttpOnly(bool httpOnly) { m_httpOnly = httpOnly; }

    // The Set-Cookie value: "name=value;" and then, each only when set and in
    // this order, "Path=..;", "Expires=..;", "Domain=..;", "Max-Age=..;",
    // "Secure;", "HttpOnly;", "SameSite=..;". Empty for a null cookie.
    QString toString() const;

private:
    bool m_isNull = true;
    bool m_secure = false;
    bool m_httpOnly = false;
    qint64 m_maxAge = 0;
    QString m_name;
    QString m_value;
    QString m_path;
    QString m_domain;
    QString m_sameSite;
    QDateTime m_expires;
};
