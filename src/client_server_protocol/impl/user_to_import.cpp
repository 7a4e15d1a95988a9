/*
 * Holds the plain values of one user to import.
 */
#include "client_server_protocol/impl/user_to_import.h"

// The only constructor that clears m_isNull; the default one leaves it true.
UserToImport::UserToImport(const QString &userName, const QString &password, UserStatus status, bool isAdmin,
                           const UserProperties &properties, const FlatSet<qint64> &roomIds,
                           const FlatSet<qint64> &moderatedRoomIds)
    : m_isNull(false)
    , m_userName(userName)
    , m_password(password)
    , m_status(status)
    , m_isAdmin(isAdmin)
    , m_properties(properties)
    , m_roomIds(roomIds)
    , m_moderatedRoomIds(moderatedRoomIds)
{
}
