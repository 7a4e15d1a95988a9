/*
 * Defines the defaulted virtual destructor of UserPictureDao out of line.
 */
#include "storage/storage_impl/dao/user_picture_dao.h"

UserPictureDao::~UserPictureDao() = default;
