/*
 * Defines the snapshot DAO's virtual destructor out of line, so its vtable is emitted here.
 */
#include "storage/storage_interface/dao/user_session_snapshot_dao.h"

UserSessionSnapshotDao::~UserSessionSnapshotDao() = default;
