#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/entity_ids/flat_set.h"

namespace client_server_protocol {

// The requesting session's intercom choices: the rooms in which the user
// listens, talks, watches camera video and streams camera video. Answered by
// SetUserIntercomSummaryResponse.
//
// Arguments: Int32 request id, then four Int64List room lists in that order
// (written ascending).
class SetUserIntercomSummaryRequest : public Request
{
public:
    // The null request: id 0, four empty sets.
    SetUserIntercomSummaryRequest();
    SetUserIntercomSummaryRequest(qint32 requestId, const FlatSet<qint64> &listenInRoomIds,
                                  const FlatSet<qint64> &talkToRoomIds, const FlatSet<qint64> &watchVideoInRoomIds,
                                  const FlatSet<qint64> &streamVideoToRoomIds);

    const FlatSet<qint64> &listenInRoomIds() const { return m_listenInRoomIds; }
    const FlatSet<qint64> &talkToRoomIds() const { return m_talkToRoomIds; }
    const FlatSet<qint64> &watchVideoInRoomIds() const { return m_watchVideoInRoomIds; }
    const FlatSet<qint64> &streamVideoToRoomIds() const { return m_streamVideoToRoomIds; }

    // Read in sequence, all five required; otherwise "Wrong args:" at critical
    // level and the null request. Each list is sorted with repeats dropped;
    // further arguments are ignored.
    static SetUserIntercomSummaryRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    FlatSet<qint64> m_listenInRoomIds;
    FlatSet<qint64> m_talkToRoomIds;
    FlatSet<qint64> m_watchVideoInRoomIds;
    FlatSet<qint64> m_streamVideoToRoomIds;
};

class SetUserIntercomSummaryResponse
    : public FieldlessResponse<SetUserIntercomSummaryResponse, NetworkMessageType::SetUserIntercomSummaryResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
