/*
 * Reads and writes the two UDP datagram forms, the client datagram and the session payload, both
 * as the first two byte-array elements of an ArgList. The four public functions only pass their
 * arguments to one shared reader and one shared writer, so both forms use the same encoding.
 */
#include "udp_datagram_processor/impl/udp_datagram_codec.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

namespace udp_datagram_processor_impl::udp_datagram_codec {

namespace {

bool readTwoByteArrays(const QByteArray &bytes, QByteArray *first, QByteArray *second)
{
    ArgList list;
    if (!ArgList::fromByteArray(bytes, &list)) {
        return false;
    }
    // The second element is read only after the first one was, and a failure of the list parse or
    // of either element read returns false.
    return list.getByteArray(0, first) && list.getByteArray(1, second);
}

QByteArray writeTwoByteArrays(const QByteArray &first, const QByteArray &second)
{
    ArgList list;
    list.appendByteArray(first);
    list.appendByteArray(second);
    return list.toByteArray();
}

} // namespace

bool readClientDatagram(const QByteArray &datagram, QByteArray *userSessionIdHash, QByteArray *encryptedBlock)
{
    return readTwoByteArrays(datagram, userSessionIdHash, encryptedBlock);
}

QByteArray writeClientDatagram(const QByteArray &userSessionIdHash, const QByteArray &encryptedBlock)
{
    return writeTwoByteArrays(userSessionIdHash, encryptedBlock);
}

bool readSessionPayload(const QByteArray &plain, QByteArray *userSessionId, QByteArray *serializedNetworkMessage)
{
    return readTwoByteArrays(plain, userSessionId, serializedNetworkMessage);
}

QByteArray writeSessionPayload(const QByteArray &userSessionId, const QByteArray &serializedNetworkMessage)
{
    return writeTwoByteArrays(userSessionId, serializedNetworkMessage);
}

} // namespace udp_datagram_processor_impl::udp_datagram_codec
