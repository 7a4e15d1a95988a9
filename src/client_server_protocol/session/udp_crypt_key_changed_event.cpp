/*
 * Expands the shared message-definition macro for UdpCryptKeyChangedEvent, with the Event kind and
 * its field list.
 */
#include "client_server_protocol/session/udp_crypt_key_changed_event.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(UdpCryptKeyChangedEvent, Event,
                                      CLIENT_SERVER_PROTOCOL_UDP_CRYPT_KEY_CHANGED_EVENT_FIELDS)

} // namespace client_server_protocol
