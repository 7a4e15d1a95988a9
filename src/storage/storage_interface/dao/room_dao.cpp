/*
 * Defines the room DAO's virtual destructor out of line, so its vtable is emitted here.
 */
#include "storage/storage_interface/dao/room_dao.h"

RoomDao::~RoomDao() = default;
