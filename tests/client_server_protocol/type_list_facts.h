#pragma once

#include "client_server_protocol/core/network_message_type.h"
#include "client_server_protocol/core/network_message_type_list.h"

#include <algorithm>
#include <array>
#include <cstddef>

// What the tests expect of the set of types, read from the type list itself, so
// that a new row changes no number in a test.
namespace client_server_protocol::type_list_facts {

#define CLIENT_SERVER_PROTOCOL_TEST_ROW_ID(id, Name, ...) id,
inline constexpr int kRowIds[] = {CLIENT_SERVER_PROTOCOL_MESSAGE_TYPES(CLIENT_SERVER_PROTOCOL_TEST_ROW_ID)};
#undef CLIENT_SERVER_PROTOCOL_TEST_ROW_ID

inline constexpr std::size_t kRowCount = std::size(kRowIds);

// Every registered value: the rows, Unknown and the compression mark.
inline constexpr std::size_t kRegisteredCount = kRowCount + 2;

// The rows' ids, ascending.
constexpr std::array<int, kRowCount> sortedRowIds()
{
    std::array<int, kRowCount> ids{};
    std::copy(std::begin(kRowIds), std::end(kRowIds), ids.begin());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The first id above the table: the one a new row would take, unregistered today.
inline constexpr int kFirstIdAboveTheTable = sortedRowIds().back() + 1;
static_assert(kFirstIdAboveTheTable < NetworkMessageType::NetworkMessageWithCompressedArgsDataMark);

} // namespace client_server_protocol::type_list_facts
