/*
 * Out-of-line defaulted virtual destructor of UserSessionSnapshotDao.
 */
#include "storage/storage_impl/dao/user_session_snapshot_dao.h"

UserSessionSnapshotDao::~UserSessionSnapshotDao() = default;
