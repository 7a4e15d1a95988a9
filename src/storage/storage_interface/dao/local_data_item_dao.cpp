/*
 * Defines the virtual destructor out of line, so the vtable of the local item DAO is emitted here.
 */
#include "storage/storage_interface/dao/local_data_item_dao.h"

LocalDataItemDao::~LocalDataItemDao() = default;
