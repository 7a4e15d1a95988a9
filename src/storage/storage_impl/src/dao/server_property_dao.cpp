/*
 * Gives ServerPropertyDao its destructor, defined out of line and defaulted.
 */
#include "storage/storage_impl/src/dao/server_property_dao.h"

ServerPropertyDao::~ServerPropertyDao() = default;
