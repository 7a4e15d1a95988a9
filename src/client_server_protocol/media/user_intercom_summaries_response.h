#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "persistent_data_entities/intercom/user_intercom_summary.h"

namespace client_server_protocol {

// One intercom summary per user who shares a room with the requester, each
// merged over that user's sessions. Carries no error.
//
// Arguments: Int32 request id, then per summary its five elements (Int64 user
// id and four Int64List room lists): 1 + 5n elements.
class UserIntercomSummariesResponse : public Response
{
public:
    // The null response: no summaries.
    UserIntercomSummariesResponse();
    UserIntercomSummariesResponse(qint32 requestId, const QList<UserIntercomSummary> &userIntercomSummaries);

    const QList<UserIntercomSummary> &userIntercomSummaries() const { return m_userIntercomSummaries; }

    // Read in sequence: the request id, then whole summaries while elements
    // remain. A missing request id, or a summary cut short or mistyped, logs
    // "Wrong args:" at critical level and gives the null response: no partial
    // list. The list grows with the summaries read, never from the count.
    static UserIntercomSummariesResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    QList<UserIntercomSummary> m_userIntercomSummaries;
};

} // namespace client_server_protocol
