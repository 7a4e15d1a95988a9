#pragma once

#include "storage/storage_interface/dao/user_dao.h"

#include "storage/storage_interface/impl/source_location.h"

class SQLiteStatement;

namespace storage_impl {

class DaoImplNeeds;

// UserDao over the table USER (with the indexes IDX_USER_USER_NAME and
// IDX_USER_IS_ADMIN). User names are unique and compared byte-wise, so
// case-sensitively. Storing a user whose name another user holds replaces
// that other user's row (SQLite's REPLACE), or fails when that row is still
// referenced.
class UserDaoImpl : public UserDao
{
public:
    // Creates the table and its indexes when missing. Throws StorageException.
    explicit UserDaoImpl(DaoImplNeeds *daoImplNeeds);
    ~UserDaoImpl() override;

    UserDaoImpl(const UserDaoImpl &) = delete;
    UserDaoImpl &operator=(const UserDaoImpl &) = delete;

    qint64 nextUserId() override;
    void insertOrReplaceUser(const User &user) override;
    void deleteUserByUserId(qint64 userId) override;
    User findUserByUserId(qint64 userId) override;
    User findUserByUserName(const QString &userName) override;
    UserSet selectAllUsers() override;
    UserSet selectUsersByAdminRole(bool isAdmin) override;

private:
    // The current row of a "SELECT * FROM USER ..." statement.
    static User fromRow(const SQLiteStatement *statement);
    // Steps a find statement once: the user of the row, or the null user.
    // A failure is logged and thrown with the caller's position.
    static User findOne(SQLiteStatement *statement, const char *whereName,
                        SourceLocation location = SourceLocation::current());
    // Every row of a selection, in statement order; expectedCount rows are
    // made room for at once.
    static UserSet selectMany(SQLiteStatement *statement, const char *whereName, qsizetype expectedCount = 0,
                              SourceLocation location = SourceLocation::current());

    DaoImplNeeds *m_daoImplNeeds;
};

} // namespace storage_impl
