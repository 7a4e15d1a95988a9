#pragma once

#include <QtCore/QByteArray>

namespace udp_datagram_processor_impl {

// The byte forms of the UDP media datagrams. Every function here reads bytes
// that came from the network: it fails (false, outputs untouched or partly
// set) on anything malformed and never allocates from a length it has not
// seen the bytes of.
namespace udp_datagram_codec {

// A client datagram: the list [ByteArray user-session id hash, ByteArray
// encrypted block, ...]. Further elements are ignored.
[[nodiscard]] bool readClientDatagram(
    const QByteArray &datagram, QByteArray *userSessionIdHash, QByteArray *encryptedBlock);
QByteArray writeClientDatagram(const QByteArray &userSessionIdHash, const QByteArray &encryptedBlock);

// The plaintext of an encrypted block, either direction: the list [ByteArray
// user-session id, ByteArray serialized network message, ...].
[[nodiscard]] bool readSessionPayload(
    const QByteArray &plain, QByteArray *userSessionId, QByteArray *serializedNetworkMessage);
QByteArray writeSessionPayload(const QByteArray &userSessionId, const QByteArray &serializedNetworkMessage);

} // namespace udp_datagram_codec
} // namespace udp_datagram_processor_impl
