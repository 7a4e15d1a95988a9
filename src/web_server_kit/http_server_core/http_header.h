#pragma once

#include <QtCore/QString>

// A name and a value with a null state: a header line, a query item or a
// Content-Disposition parameter. The default value is null.
class HttpHeader
{
public:
    HttpHeader() = default;
    HttpHeader(const QString &name, const QString &value) : m_isNull(false), m_name(name), m_value(value) {}

    bool isNull() const { return m_isNull; }
    const QString &name() const { return m_name; }
    const QString &value() const { return m_value; }

    // "name: value", or "null".
    QString toString() const;

    friend bool operator==(const HttpHeader &a, const HttpHeader &b)
    {
        return a.m_isNull == b.m_isNull && a.m_name == b.m_name && a.m_value == b.m_value;
    }

private:
    bool m_isNull = true;
    QString m_name;
    QString m_value;
};

using HttpQueryItem = HttpHeader;
