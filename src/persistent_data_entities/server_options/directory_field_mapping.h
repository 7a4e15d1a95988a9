#pragma once

#include "persistent_data_entities/user/user_property_key.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

// Which directory attribute fills which user property when users are
// synchronised from a directory server. An empty name means the property is
// not taken from the directory. Entries are ordered by the key's number.
//
// Byte form: an ArgList of one pair per entry, ascending by key: Int16 (the
// key's number), then String (the attribute name). Every entry is written,
// those with an empty name too; an empty map gives an empty blob.
class DirectoryFieldMapping
{
public:
    // Every mappable key mapped to an empty name.
    DirectoryFieldMapping();

    // The constructor's mapping with the usual LDAP attribute names set
    // (givenName, sn, mail, thumbnailPhoto, ...).
    static DirectoryFieldMapping defaultMapping();
    // The fourteen keys a directory attribute may fill, in a fixed order.
    static const QList<UserPropertyKey> &mappableKeys();

    // The name stored for the key; empty when the map has no entry for it.
    QString attributeName(const UserPropertyKey &key) const;
    const QMap<UserPropertyKey, QString> &map() const { return m_map; }

    // Starts from the constructor's mapping and stores each pair read, keys
    // that are not mappable too (a number outside the enumeration is stored
    // under Undefined). Bytes that cannot be read log the reader's error at
    // critical level and give the constructor's mapping.
    [[nodiscard]] static DirectoryFieldMapping fromByteArray(const QByteArray &bytes);
    QByteArray toByteArray() const;

    // "DirectoryFieldMapping[Title=, FirstName=givenName, ...]", keys by name.
    QString toString() const;

private:
    QMap<UserPropertyKey, QString> m_map;
};
