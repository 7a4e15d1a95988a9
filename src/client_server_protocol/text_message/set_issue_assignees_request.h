#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

#define CLIENT_SERVER_PROTOCOL_SET_ISSUE_ASSIGNEES_REQUEST_FIELDS(F) \
    F(textMessageId, Int64)                                          \
    F(issueAssigneesUserIds, IdSet)

namespace client_server_protocol {

// Replaces the assignees of an issue (a text message of type Issue).
// Answered by SetIssueAssigneesResponse.
//
// Arguments: Int32 request id, Int64 text message id, Int64List user ids
// (read sorted without repeats, written ascending).
class SetIssueAssigneesRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetIssueAssigneesRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_SET_ISSUE_ASSIGNEES_REQUEST_FIELDS)
};

class SetIssueAssigneesResponse
    : public FieldlessResponse<SetIssueAssigneesResponse, NetworkMessageType::SetIssueAssigneesResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
