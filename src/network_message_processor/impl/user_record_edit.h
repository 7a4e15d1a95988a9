#pragma once

#include "persistent_data_entities/user/user.h"

#include <QtCore/QString>

// The changes that the user administration makes to a stored user: each gives
// a copy of the user with the one change and a last-modified time of now,
// ready for UserEngine::updateUser.
class UserRecordEdit
{
public:
    UserRecordEdit() = delete;

    static User withUserName(const User &user, const QString &userName);
    // The hash of the new password; forced: whether the user must change it at the next login.
    static User withPassword(const User &user, const QString &password, bool isForcedToChangeIt);
    static User withProperties(const User &user, const UserProperties &properties);
    static User withAdminRole(const User &user, bool isAdmin);
    static User withStatus(const User &user, UserStatus status);

    // 16 random bytes as 32 lower-case hexadecimal characters: a temporary or
    // generated password. Never to be logged.
    static QString randomPassword();
};
