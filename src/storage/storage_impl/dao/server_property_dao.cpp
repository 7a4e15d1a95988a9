/*
 * Out-of-line defaulted virtual destructor for the ServerPropertyDao interface.
 */
#include "storage/storage_impl/dao/server_property_dao.h"

ServerPropertyDao::~ServerPropertyDao() = default;
