/*
 * Gives RoomDao its destructor, defined out of line and defaulted.
 */
#include "storage/storage_impl/src/dao/room_dao.h"

RoomDao::~RoomDao() = default;
