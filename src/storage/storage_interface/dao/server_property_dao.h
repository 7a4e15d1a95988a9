#pragma once

#include <QtCore/QtGlobal>

class ServerProperty;
class ServerPropertyType;

// Server-wide settings, one row per type: table SERVER_PROPERTY.
// Implemented over SQLite in storage_impl and by the storage cache. Every
// operation throws StorageException on a storage failure; lookups that find
// nothing return the null entity or an empty set.
class ServerPropertyDao
{
public:
    virtual ~ServerPropertyDao();

    virtual void insertOrReplaceServerProperty(const ServerProperty &serverProperty) = 0;
    virtual ServerProperty findServerPropertyByServerPropertyType(const ServerPropertyType &serverPropertyType) = 0;
};
