/*
 * Gives UserSessionSnapshotDao its destructor, defined out of line and defaulted.
 */
#include "storage/storage_impl/src/dao/user_session_snapshot_dao.h"

UserSessionSnapshotDao::~UserSessionSnapshotDao() = default;
