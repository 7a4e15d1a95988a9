/*
 * Defines the relation DAO's virtual destructor out of line, so its vtable is emitted here.
 */
#include "storage/storage_interface/dao/user_to_room_relation_dao.h"

UserToRoomRelationDao::~UserToRoomRelationDao() = default;
