/*
 * Gives LocalDataItemDao its destructor, defined out of line and defaulted.
 */
#include "storage/storage_impl/src/dao/local_data_item_dao.h"

LocalDataItemDao::~LocalDataItemDao() = default;
