#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The raw octets of one attribute value: text is kept as its UTF-8 bytes,
// binary values (pictures) as they are.
class LdapAttributeValue
{
public:
    LdapAttributeValue() = default;
    explicit LdapAttributeValue(const QByteArray &value) : m_value(value) {}
    explicit LdapAttributeValue(const QString &value) : m_value(value.toUtf8()) {}

    const QByteArray &toByteArray() const { return m_value; }
    // The octets decoded as UTF-8.
    QString toString() const { return QString::fromUtf8(m_value); }

    friend bool operator==(const LdapAttributeValue &a, const LdapAttributeValue &b) = default;

private:
    QByteArray m_value;
};

// The values' octets, in order.
QList<QByteArray> ldapValuesToByteArrayList(const QList<LdapAttributeValue> &values);
// The values decoded as UTF-8, in order.
QStringList ldapValuesToStringList(const QList<LdapAttributeValue> &values);
