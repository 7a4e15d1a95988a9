/*
 * Defines RoomDao's defaulted virtual destructor outside the class.
 */
#include "storage/storage_impl/dao/room_dao.h"

RoomDao::~RoomDao() = default;
