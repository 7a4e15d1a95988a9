#pragma once

#include "persistent_data_entities/server_property/server_property.h"
#include "storage/storage_interface/dao/server_property_dao.h"

#include <QtCore/QHash>
#include <QtCore/QString>

namespace storage_cache_impl {

// The server property DAO of the storage cache: the property of each type
// once read, a missing property (the null property) included; every write
// forgets all of them. The inner DAO is called first; a StorageException
// passes through and leaves memory as it was.
//
// Main thread only.
class ServerPropertyCache : public ServerPropertyDao
{
public:
    // serverPropertyDao: the inner DAO; not owned.
    explicit ServerPropertyCache(ServerPropertyDao *serverPropertyDao);
    ~ServerPropertyCache() override;

    ServerPropertyCache(const ServerPropertyCache &) = delete;
    ServerPropertyCache &operator=(const ServerPropertyCache &) = delete;

    void insertOrReplaceServerProperty(const ServerProperty &serverProperty) override;
    ServerProperty findServerPropertyByServerPropertyType(const ServerPropertyType &serverPropertyType) override;

    void clear();
    // The number of types held.
    qsizetype size() const { return m_hash.size(); }

    // "ServerPropertyCache[m_hash.size()=<n>]".
    QString toString() const;

private:
    ServerPropertyDao *m_serverPropertyDao;
    // Keyed by the type's number.
    QHash<int, ServerProperty> m_hash;
};

} // namespace storage_cache_impl
