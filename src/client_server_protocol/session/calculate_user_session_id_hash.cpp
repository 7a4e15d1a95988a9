/*
 * Hashes a user session id into the 16-byte name it goes by on the wire.
 */
#include "client_server_protocol/session/calculate_user_session_id_hash.h"

#include <QtCore/QCryptographicHash>

namespace client_server_protocol {

QByteArray calculateUserSessionIdHash(const QByteArray &userSessionId)
{
    // SHA-1 yields 20 bytes, and left(16) keeps the first 16 of them.
    return QCryptographicHash::hash(userSessionId, QCryptographicHash::Sha1).left(16);
}

} // namespace client_server_protocol
