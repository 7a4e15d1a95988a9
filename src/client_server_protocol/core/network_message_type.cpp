/*
 * Implements the NetworkMessageType lookups by expanding the type list into switch statements and
 * initializers, one case or element per row, so each function follows the list with no table of
 * its own. Compile-time checks first reject duplicate or out-of-range ids. Unknown and the
 * compression mark are not rows, so fromInt, allValues and name add them by hand; the other
 * lookups read a row's columns or marks through token pasting.
 */
#include "client_server_protocol/core/network_message_type.h"

#include <QtCore/QDebug>
#include <QtCore/QList>

#include <algorithm>
#include <array>

namespace client_server_protocol {

namespace network_message_type_checks {

// The ids alone, in row order, so that the checks below can run on them at compile time.
constexpr auto kMessageTypeIds = std::to_array<int>({
#define CLIENT_SERVER_PROTOCOL_TYPE_ID(id, Name, compression, built, ...) id,
    CLIENT_SERVER_PROTOCOL_MESSAGE_TYPES(CLIENT_SERVER_PROTOCOL_TYPE_ID)
#undef CLIENT_SERVER_PROTOCOL_TYPE_ID
});

constexpr bool idsAreUnique()
{
    // A copy, because the constant array cannot be sorted in place; once sorted, equal ids sit
    // next to each other, so two rows with id 7 give adjacent_find a hit.
    auto ids = kMessageTypeIds;
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

constexpr bool idsAreInRange()
{
    return std::all_of(kMessageTypeIds.begin(), kMessageTypeIds.end(), [](int id) {
        // The id is a signed 16-bit value, so "> Unknown" means at least 1 and 0x7FFF is the
        // largest possible. A row using 0x7F00 would also repeat the mark's case label in fromInt
        // and name.
        return id > NetworkMessageType::Unknown && id <= 0x7FFF
            && id != NetworkMessageType::NetworkMessageWithCompressedArgsDataMark;
    });
}

static_assert(idsAreUnique(), "Two rows of the message type list share an id");
static_assert(idsAreInRange(), "A message type id must be 1 to 32767 and not the compression mark");

} // namespace network_message_type_checks

NetworkMessageType NetworkMessageType::fromInt(int value)
{
    switch (value) {
    // The two values that are not rows share one return with every row's id, so fromInt(7) gives
    // LoginRequest while fromInt(5) falls through to the log and gives Unknown.
    case Unknown:
    case NetworkMessageWithCompressedArgsDataMark:
#define CLIENT_SERVER_PROTOCOL_TYPE_CASE(id, Name, compression, built, ...) case id:
        CLIENT_SERVER_PROTOCOL_MESSAGE_TYPES(CLIENT_SERVER_PROTOCOL_TYPE_CASE)
#undef CLIENT_SERVER_PROTOCOL_TYPE_CASE
        return NetworkMessageType(static_cast<qint16>(value));
    }
    qCritical() << "Unexpected value:" << value;
    return Unknown;
}

const FlatSet<NetworkMessageType> &NetworkMessageType::allValues()
{
    static const FlatSet<NetworkMessageType> values(QList<NetworkMessageType>{
        Unknown,
#define CLIENT_SERVER_PROTOCOL_TYPE_VALUE(id, Name, compression, built, ...) Name,
        CLIENT_SERVER_PROTOCOL_MESSAGE_TYPES(CLIENT_SERVER_PROTOCOL_TYPE_VALUE)
#undef CLIENT_SERVER_PROTOCOL_TYPE_VALUE
        NetworkMessageWithCompressedArgsDataMark,
    });
    return values;
}

QString NetworkMessageType::name() const
{
    switch (m_value) {
    case Unknown:
        return QStringLiteral("Unknown");
    case NetworkMessageWithCompressedArgsDataMark:
        return QStringLiteral("NetworkMessageWithCompressedArgsDataMark");
#define CLIENT_SERVER_PROTOCOL_TYPE_NAME(id, Name, compression, built, ...) \
    case Name:                                                          \
        return QStringLiteral(#Name);
        CLIENT_SERVER_PROTOCOL_MESSAGE_TYPES(CLIENT_SERVER_PROTOCOL_TYPE_NAME)
#undef CLIENT_SERVER_PROTOCOL_TYPE_NAME
    }
    qCritical() << "Unexpected m_value:" << toInt();
    // The decimal number keeps the log readable, so a stored value of 5 gives "5".
    return QString::number(toInt());
}

bool NetworkMessageType::isCompressible() const
{
    switch (m_value) {
#define CLIENT_SERVER_PROTOCOL_TYPE_COMPRESSIBLE(id, Name, compression, built, ...) \
    case Name:                                                                  \
        return CLIENT_SERVER_PROTOCOL_COMPRESSIBLE_##compression;
        CLIENT_SERVER_PROTOCOL_MESSAGE_TYPES(CLIENT_SERVER_PROTOCOL_TYPE_COMPRESSIBLE)
#undef CLIENT_SERVER_PROTOCOL_TYPE_COMPRESSIBLE
    default:
        // Unknown, the mark and unregistered values are compressible.
        return true;
    }
}

bool NetworkMessageType::isNotForLogs() const
{
    switch (m_value) {
#define CLIENT_SERVER_PROTOCOL_TYPE_NOT_FOR_LOGS_MARK(mark) CLIENT_SERVER_PROTOCOL_NOT_FOR_LOGS_##mark
// A row expands to "return false", plus "|| true" for each NotForLogs mark. Row 350 gives "return
// false || true;", while a row without marks gives "return false;". An ErrorResponse mark adds
// nothing.
#define CLIENT_SERVER_PROTOCOL_TYPE_NOT_FOR_LOGS(id, Name, compression, built, ...) \
    case Name:                                                                  \
        return false CLIENT_SERVER_PROTOCOL_EACH_MARK(CLIENT_SERVER_PROTOCOL_TYPE_NOT_FOR_LOGS_MARK, __VA_ARGS__);
        CLIENT_SERVER_PROTOCOL_MESSAGE_TYPES(CLIENT_SERVER_PROTOCOL_TYPE_NOT_FOR_LOGS)
#undef CLIENT_SERVER_PROTOCOL_TYPE_NOT_FOR_LOGS
#undef CLIENT_SERVER_PROTOCOL_TYPE_NOT_FOR_LOGS_MARK
    default:
        return false;
    }
}

NetworkMessageType NetworkMessageType::errorResponseType() const
{
    switch (m_value) {
#define CLIENT_SERVER_PROTOCOL_TYPE_ERROR_RESPONSE_MARK(mark) CLIENT_SERVER_PROTOCOL_ERROR_RESPONSE_##mark
// Row 1 expands to "case HandshakeRequest: return NetworkMessageType::HandshakeResponse; break;".
// Only rows without an ErrorResponse mark reach the break, and they return Unknown.
#define CLIENT_SERVER_PROTOCOL_TYPE_ERROR_RESPONSE(id, Name, compression, built, ...)                  \
    case Name:                                                                                     \
        CLIENT_SERVER_PROTOCOL_EACH_MARK(CLIENT_SERVER_PROTOCOL_TYPE_ERROR_RESPONSE_MARK, __VA_ARGS__) \
        break;
        CLIENT_SERVER_PROTOCOL_MESSAGE_TYPES(CLIENT_SERVER_PROTOCOL_TYPE_ERROR_RESPONSE)
#undef CLIENT_SERVER_PROTOCOL_TYPE_ERROR_RESPONSE
#undef CLIENT_SERVER_PROTOCOL_TYPE_ERROR_RESPONSE_MARK
    default:
        break;
    }
    return Unknown;
}

} // namespace client_server_protocol
