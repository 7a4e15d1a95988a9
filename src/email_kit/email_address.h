#pragma once

#include <QtCore/QString>

// A mailbox with its display name. The default value is null.
class EmailAddress
{
public:
    EmailAddress() = default;
    EmailAddress(const QString &address, const QString &name);

    bool isNull() const { return m_isNull; }
    bool operator==(const EmailAddress &other) const = default;
    QString toString() const;

    bool m_isNull = true;
    QString m_address;
    QString m_name;
};
