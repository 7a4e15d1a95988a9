/*
 * Expands the shared message macro over the field list declared in the header: the text message
 * id, then the assignee ids.
 */
#include "client_server_protocol/text_message/set_issue_assignees_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetIssueAssigneesRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_SET_ISSUE_ASSIGNEES_REQUEST_FIELDS)

} // namespace client_server_protocol
