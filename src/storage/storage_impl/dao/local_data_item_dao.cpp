/*
 * Gives LocalDataItemDao its out-of-line, defaulted virtual destructor.
 */
#include "storage/storage_impl/dao/local_data_item_dao.h"

LocalDataItemDao::~LocalDataItemDao() = default;
