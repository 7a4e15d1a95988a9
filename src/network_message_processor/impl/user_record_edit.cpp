/*
 * Builds changed copies of a user for the administration. Each helper goes through changedUser,
 * which keeps the user's id and creation time, takes the changed field from the caller and every
 * other field from the given user, and sets the modification time to the current epoch
 * milliseconds. withPassword also stores a fresh hash and sets the forced-change flag in a copy of
 * the properties.
 */
#include "network_message_processor/impl/user_record_edit.h"

#include "qtaux/qtaux_core/random/random_util.h"

#include <QtCore/QDateTime>

namespace user_record_edit_impl {

User changedUser(const User &user, const QString &userName, const QString &passwordHash, UserStatus status,
                 bool isAdmin, const UserProperties &properties)
{
    // The given user is left untouched; only the returned copy carries the new modification time.
    return User(user.userId(), userName, passwordHash, status, isAdmin, properties, user.createdUtcMillis(),
                QDateTime::currentMSecsSinceEpoch());
}

} // namespace user_record_edit_impl

User UserRecordEdit::withUserName(const User &user, const QString &userName)
{
    return user_record_edit_impl::changedUser(user, userName, user.passwordHash(), user.status(), user.isAdmin(),
                                              user.properties());
}

User UserRecordEdit::withPassword(const User &user, const QString &password, bool isForcedToChangeIt)
{
    UserProperties properties = user.properties();
    // The flag is set on a copy, so the caller's user keeps its properties.
    properties.setIsUserForcedToChangeItsPassword(isForcedToChangeIt);
    return user_record_edit_impl::changedUser(user, user.userName(), User::hashPassword(password), user.status(),
                                              user.isAdmin(), properties);
}

User UserRecordEdit::withProperties(const User &user, const UserProperties &properties)
{
    return user_record_edit_impl::changedUser(user, user.userName(), user.passwordHash(), user.status(),
                                              user.isAdmin(), properties);
}

User UserRecordEdit::withAdminRole(const User &user, bool isAdmin)
{
    return user_record_edit_impl::changedUser(user, user.userName(), user.passwordHash(), user.status(), isAdmin,
                                              user.properties());
}

User UserRecordEdit::withStatus(const User &user, UserStatus status)
{
    return user_record_edit_impl::changedUser(user, user.userName(), user.passwordHash(), status, user.isAdmin(),
                                              user.properties());
}

QString UserRecordEdit::randomPassword()
{
    // Sixteen bytes in hex give 32 characters, all Latin-1, so the conversion is exact.
    return QString::fromLatin1(RandomUtil::randomBytes(16).toHex());
}
