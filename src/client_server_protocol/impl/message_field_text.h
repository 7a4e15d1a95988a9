#pragma once

#include "persistent_data_entities/presence/presence_status.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace client_server_protocol_impl {

// The value texts of message fields in debug texts, shared by the classes
// that carry such a field. Labels stay with each class.
//
// Stateless; any thread.
class MessageFieldText
{
public:
    MessageFieldText() = delete;

    // Two lowercase hexadecimal digits per byte, without separators; empty
    // bytes give an empty text. For session ids, their hashes, call ids,
    // checksums and tokens.
    static QString hex(const QByteArray &bytes);
    // "{7:Away, 9:Offline}": user id and status name per entry, ascending user
    // id; "{}" for an empty map.
    static QString presenceStatuses(const QMap<qint64, PresenceStatus> &userIdToPresenceStatus);
};

} // namespace client_server_protocol_impl
