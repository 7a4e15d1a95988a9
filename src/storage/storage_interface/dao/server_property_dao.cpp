/*
 * Defines the property DAO's virtual destructor out of line, so its vtable is emitted here.
 */
#include "storage/storage_interface/dao/server_property_dao.h"

ServerPropertyDao::~ServerPropertyDao() = default;
