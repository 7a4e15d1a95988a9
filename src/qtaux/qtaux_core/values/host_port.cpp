/*
 * A host and port pair with a separate null flag. fromString returns the null value on any parse
 * failure, and isValid also demands a non-empty host and a non-zero port.
 */
#include "qtaux/qtaux_core/values/host_port.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

HostPort::HostPort()
    : m_isNull(true)
    , m_port(0)
{
}

HostPort::HostPort(const QString &host, quint16 port)
    : m_isNull(false)
    , m_host(host)
    , m_port(port)
{
}

HostPort HostPort::fromString(const QString &text)
{
    // The last colon splits, so "a:b:80" gives host "a:b" and port 80.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return HostPort();
    const QString host = text.left(colon).trimmed();
    if (host.isEmpty())
        return HostPort();
    quint16 port = 0;
    // Port "0" parses, but the result then fails isValid.
    if (!StringUtil::toUInt16(text.mid(colon + 1).trimmed(), &port, 10))
        return HostPort();
    return HostPort(host, port);
}

bool HostPort::isValid() const
{
    return !m_isNull && !m_host.isEmpty() && m_port != 0;
}

QString HostPort::toHostPortString() const
{
    return m_host + QLatin1Char(':') + QString::number(m_port);
}

QString HostPort::toString() const
{
    // The literal qualified name yields the class label "HostPort".
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("HostPort::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_host"), m_host);
    builder.add(QStringLiteral("m_port"), QString::number(m_port));
    return builder.toString();
}
