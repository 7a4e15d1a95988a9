#pragma once

#include <QtCore/QString>

namespace client_server_protocol {
class NetworkMessage;
}

namespace network_message_processor_impl {

// The refusal text for a request that would store a record too large for the
// answers that list it (a room name, a file name, a user field, a text
// message); empty when the message stores none or stays within the bounds of
// answer_size_limits. Records are checked where a client sends them, before
// any handler runs, so an oversized one is never stored.
QString oversizedRecordText(const client_server_protocol::NetworkMessage &message);

} // namespace network_message_processor_impl
