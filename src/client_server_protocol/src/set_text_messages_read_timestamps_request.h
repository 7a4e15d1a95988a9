#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// The user has read text messages: their ids and, in the same order, the time
// each was read (UTC ms). Without times the server uses its own current time
// for every listed message. Answered by SetTextMessagesReadTimestampsResponse.
//
// Arguments: Int32 request id, Int64List text message ids, Int64List read
// times (optional on reading, always written, possibly empty).
class SetTextMessagesReadTimestampsRequest : public Request
{
public:
    // The null request: both lists empty.
    SetTextMessagesReadTimestampsRequest();
    SetTextMessagesReadTimestampsRequest(qint32 requestId, const QList<qint64> &textMessageIds,
                                         const QList<qint64> &readTimestamps);

    const QList<qint64> &textMessageIds() const { return m_textMessageIds; }
    // Empty, or as long as textMessageIds().
    const QList<qint64> &readTimestamps() const { return m_readTimestamps; }

    // By index. The third argument is read when there are at least three and
    // must then be an Int64List. A missing or mistyped argument logs "Wrong
    // args:" at critical level and gives the null request; read times that are
    // neither empty nor as many as the ids log "Wrong readTimestamps size" at
    // critical level and give the null request. Further arguments are ignored.
    static SetTextMessagesReadTimestampsRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The two counts only.
    QString toString() const override;

private:
    QList<qint64> m_textMessageIds;
    QList<qint64> m_readTimestamps;
};

class SetTextMessagesReadTimestampsResponse
    : public FieldlessResponse<SetTextMessagesReadTimestampsResponse,
                               NetworkMessageType::SetTextMessagesReadTimestampsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
