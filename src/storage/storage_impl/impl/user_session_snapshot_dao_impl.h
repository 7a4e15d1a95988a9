#pragma once

#include "storage/storage_interface/dao/user_session_snapshot_dao.h"

class SQLiteStatement;

namespace storage_impl {

class DaoImplNeeds;

// UserSessionSnapshotDao over the table USER_SESSION_SNAPSHOT: the saved user
// sessions, whose user ids must name USER rows.
//
// A session id is stored as its lower-case hex digits bound as a BLOB
// (although the column is declared TEXT); lookups bind the same form, so
// stored and looked-up ids compare byte for byte.
class UserSessionSnapshotDaoImpl : public UserSessionSnapshotDao
{
public:
    // Creates the table when missing. Throws StorageException.
    explicit UserSessionSnapshotDaoImpl(DaoImplNeeds *daoImplNeeds);
    ~UserSessionSnapshotDaoImpl() override;

    UserSessionSnapshotDaoImpl(const UserSessionSnapshotDaoImpl &) = delete;
    UserSessionSnapshotDaoImpl &operator=(const UserSessionSnapshotDaoImpl &) = delete;

    // In the order the rows were inserted. A stored id that is not hex is
    // logged and read as an empty id; the row is not skipped.
    QList<UserSessionSnapshot> allUserSessionSnapshots() const override;
    // A plain insert: a session id that is already stored fails.
    void insertUserSessionSnapshot(const UserSessionSnapshot &userSessionSnapshot) override;
    void deleteUserSessionSnapshotByUserSessionId(const QByteArray &userSessionId) override;
    void deleteAllUserSessionSnapshots() override;

private:
    // The current row of a "SELECT * FROM USER_SESSION_SNAPSHOT" statement.
    static UserSessionSnapshot fromRow(const SQLiteStatement *statement);

    DaoImplNeeds *m_daoImplNeeds;
};

} // namespace storage_impl
