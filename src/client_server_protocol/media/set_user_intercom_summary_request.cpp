/*
 * Instantiates the shared Request definition for SetUserIntercomSummaryRequest over its four
 * room-id sets: listen, talk, watch and stream.
 */
#include "client_server_protocol/media/set_user_intercom_summary_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetUserIntercomSummaryRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_SET_USER_INTERCOM_SUMMARY_REQUEST_FIELDS)

} // namespace client_server_protocol
