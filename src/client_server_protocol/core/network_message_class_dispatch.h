#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message_type_list.h"

// Every header of the module but impl/, generated at configure time, so that the
// classes of all rows marked Yes are complete here. Only the library's own
// sources include this header.
#include "client_server_protocol/all_message_headers.h"

namespace client_server_protocol {

// Calls visitor.template operator()<Class>() with the message class of the type
// id when that class is built, and returns true; returns false without a call
// for every other id (a registered type whose class is not built yet, Unknown,
// the mark, unregistered numbers).
//
//   visitNetworkMessageClass(id, [&]<typename Message>() { result = new Message(...); });
template<typename Visitor>
bool visitNetworkMessageClass(qint16 typeId, Visitor &&visitor)
{
    switch (typeId) {
#define CLIENT_SERVER_PROTOCOL_VISIT_Yes(id, Name) \
    case id:                                       \
        visitor.template operator()<Name>();       \
        return true;
#define CLIENT_SERVER_PROTOCOL_VISIT_No(id, Name)
#define CLIENT_SERVER_PROTOCOL_VISIT(id, Name, compression, built, ...) CLIENT_SERVER_PROTOCOL_VISIT_##built(id, Name)
        CLIENT_SERVER_PROTOCOL_MESSAGE_TYPES(CLIENT_SERVER_PROTOCOL_VISIT)
#undef CLIENT_SERVER_PROTOCOL_VISIT
#undef CLIENT_SERVER_PROTOCOL_VISIT_No
#undef CLIENT_SERVER_PROTOCOL_VISIT_Yes
    default:
        return false;
    }
}

} // namespace client_server_protocol
