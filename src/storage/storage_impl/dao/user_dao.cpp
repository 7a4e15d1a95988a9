/*
 * UserDao's virtual destructor, defaulted and defined out of line.
 */
#include "storage/storage_impl/dao/user_dao.h"

UserDao::~UserDao() = default;
