#pragma once

#include <QtCore/QString>

// A host and port pair with a null state: listen addresses and the addresses
// of the control and directory servers. The default value is null (empty host,
// port 0); the constructor from host and port makes a non-null value without
// checks, so use isValid() before connecting or binding.
class HostPort
{
public:
    HostPort();
    HostPort(const QString &host, quint16 port);

    // Splits "host:port" at the last ":", so "::1:8080" gives host "::1" and
    // port 8080. Both parts are trimmed. No ":", an empty host or a port that
    // is not a 16-bit decimal number gives the null value; port 0 is accepted
    // here but is not valid.
    static HostPort fromString(const QString &text);

    // Not null, a non-empty host and a port other than 0.
    bool isValid() const;

    bool isNull() const { return m_isNull; }
    const QString &host() const { return m_host; }
    quint16 port() const { return m_port; }

    // "host:port", port in decimal.
    QString toHostPortString() const;
    QString toString() const;

private:
    bool m_isNull;
    QString m_host;
    quint16 m_port;
};
