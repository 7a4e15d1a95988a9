#pragma once

#include "storage/storage_interface/dao/server_property_dao.h"

namespace storage_impl {

class DaoImplNeeds;

// ServerPropertyDao over the table SERVER_PROPERTY: one row per property
// type, holding that type's settings bytes.
class ServerPropertyDaoImpl : public ServerPropertyDao
{
public:
    // Creates the table when missing. Throws StorageException.
    explicit ServerPropertyDaoImpl(DaoImplNeeds *daoImplNeeds);
    ~ServerPropertyDaoImpl() override;

    ServerPropertyDaoImpl(const ServerPropertyDaoImpl &) = delete;
    ServerPropertyDaoImpl &operator=(const ServerPropertyDaoImpl &) = delete;

    // Replaces the row of the property's type. The null flag is not looked
    // at: a null property writes type Undefined (0) with empty data.
    void insertOrReplaceServerProperty(const ServerProperty &serverProperty) override;
    // The stored bytes as ServerProperty::fromTypeAndData makes them; the null
    // property when the type has no row or a stored type is unknown.
    ServerProperty findServerPropertyByServerPropertyType(const ServerPropertyType &serverPropertyType) override;

private:
    DaoImplNeeds *m_daoImplNeeds;
};

} // namespace storage_impl
