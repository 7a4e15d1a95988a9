/*
 * Gives UserToRoomRelationDao a defaulted virtual destructor defined out of line.
 */
#include "storage/storage_impl/dao/user_to_room_relation_dao.h"

UserToRoomRelationDao::~UserToRoomRelationDao() = default;
