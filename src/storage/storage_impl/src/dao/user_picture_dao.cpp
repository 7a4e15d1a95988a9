/*
 * Gives UserPictureDao its destructor, defined out of line and defaulted.
 */
#include "storage/storage_impl/src/dao/user_picture_dao.h"

UserPictureDao::~UserPictureDao() = default;
