#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/entity_ids/flat_set.h"

namespace client_server_protocol {

// Replaces the assignees of an issue (a text message of type Issue).
// Answered by SetIssueAssigneesResponse.
//
// Arguments: Int32 request id, Int64 text message id, Int64List user ids
// (read sorted without repeats, written ascending).
class SetIssueAssigneesRequest : public Request
{
public:
    // The null request: message 0, no assignees.
    SetIssueAssigneesRequest();
    SetIssueAssigneesRequest(qint32 requestId, qint64 textMessageId, const FlatSet<qint64> &issueAssigneesUserIds);

    qint64 textMessageId() const { return m_textMessageId; }
    const FlatSet<qint64> &issueAssigneesUserIds() const { return m_issueAssigneesUserIds; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null request. Further arguments are ignored.
    static SetIssueAssigneesRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_textMessageId;
    FlatSet<qint64> m_issueAssigneesUserIds;
};

class SetIssueAssigneesResponse
    : public FieldlessResponse<SetIssueAssigneesResponse, NetworkMessageType::SetIssueAssigneesResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
