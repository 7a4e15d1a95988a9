/*
 * Defines the picture DAO's virtual destructor out of line, so its vtable is emitted here.
 */
#include "storage/storage_interface/dao/user_picture_dao.h"

UserPictureDao::~UserPictureDao() = default;
