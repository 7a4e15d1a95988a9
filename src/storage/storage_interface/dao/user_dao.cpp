/*
 * Defines the user DAO's virtual destructor out of line, so its vtable is emitted here.
 */
#include "storage/storage_interface/dao/user_dao.h"

UserDao::~UserDao() = default;
