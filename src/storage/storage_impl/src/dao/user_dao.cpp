/*
 * Gives UserDao its destructor, defined out of line and defaulted.
 */
#include "storage/storage_impl/src/dao/user_dao.h"

UserDao::~UserDao() = default;
