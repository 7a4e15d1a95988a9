/*
 * Flattens all four handler lists into one array of type ids, and the protocol's type list into
 * type and name pairs. Two constexpr scans then feed the static_asserts below. The counting is
 * quadratic, but it costs only compile time.
 */
#include "client_server_protocol/core/network_message_type.h"
#include "client_server_protocol/core/network_message_type_list.h"
#include "network_message_processor/impl/request_handler_table.h"

#include <string_view>

// Compile-time checks of the handler table against the protocol's type list;
// nothing here runs.

namespace network_message_processor_impl {

namespace {

using client_server_protocol::NetworkMessageType;

#define REQUEST_HANDLER_TABLE_CHECK_ROW(Name, Declaration, Rule) NetworkMessageType::Name,
constexpr NetworkMessageType kRequestHandlerTableTypes[] = {
    NETWORK_MESSAGE_PROCESSOR_MESSAGES(REQUEST_HANDLER_TABLE_CHECK_ROW)};
#undef REQUEST_HANDLER_TABLE_CHECK_ROW

struct RequestHandlerTableCheckProtocolType
{
    NetworkMessageType type;
    std::string_view name;
};

// Only the Name column is used: it gives both the enumerator and, stringised, the name tested for
// its suffix. The variadic tail absorbs any further columns.
#define REQUEST_HANDLER_TABLE_CHECK_PROTOCOL_TYPE(id, Name, compression, built, ...) \
    RequestHandlerTableCheckProtocolType{NetworkMessageType::Name, #Name},
constexpr RequestHandlerTableCheckProtocolType kRequestHandlerTableCheckProtocolTypes[] = {
    CLIENT_SERVER_PROTOCOL_MESSAGE_TYPES(REQUEST_HANDLER_TABLE_CHECK_PROTOCOL_TYPE)};
#undef REQUEST_HANDLER_TABLE_CHECK_PROTOCOL_TYPE

constexpr int requestHandlerTableRowsOf(NetworkMessageType type)
{
    int rows = 0;
    for (const NetworkMessageType rowType : kRequestHandlerTableTypes) {
        if (rowType == type) {
            ++rows;
        }
    }
    return rows;
}

constexpr bool requestHandlerTableHasEachTypeOnce()
{
    for (const NetworkMessageType rowType : kRequestHandlerTableTypes) {
        // Every rowType comes from the same array, so its count is at least 1. A type listed
        // twice, such as in both the pre-login and post-login lists, counts 2 and fails.
        if (requestHandlerTableRowsOf(rowType) != 1) {
            return false;
        }
    }
    return true;
}

// What clients send by the naming of the protocol; the table may hold more
// (an event that a client relays).
constexpr bool requestHandlerTableIsSentByClients(std::string_view name)
{
    // For example, "RemoteUserInputEvent" matches no suffix and so is not required, yet it may
    // still have a row. "TransmitAudioFrameCommand" is required, which is why it has a row even
    // without a handler.
    return name.ends_with("Request") || name.ends_with("Command") || name.ends_with("Broadcast");
}

constexpr bool requestHandlerTableHasEveryClientType()
{
    for (const RequestHandlerTableCheckProtocolType &protocolType : kRequestHandlerTableCheckProtocolTypes) {
        // A protocol type that clients send but that is missing from every list returns false and
        // stops the build.
        if (requestHandlerTableIsSentByClients(protocolType.name) && requestHandlerTableRowsOf(protocolType.type) == 0) {
            return false;
        }
    }
    return true;
}

static_assert(requestHandlerTableHasEachTypeOnce(), "a message type has more than one row in the handler table");
static_assert(requestHandlerTableHasEveryClientType(),
              "a request, command or broadcast of the protocol has no row in the handler table");

} // namespace

} // namespace network_message_processor_impl
