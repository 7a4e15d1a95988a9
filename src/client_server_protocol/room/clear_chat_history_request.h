#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "persistent_data_entities/text_message/time_range.h"

namespace client_server_protocol {

// Clears a room's chat history: the top-level messages created in a time
// range, given either as an age (the messages created up to now minus the
// age) or as a range of creation times. Exactly one of the two is the source
// of truth: with an age the range is null, with a range the age is -1.
// Answered by ClearChatHistoryResponse.
//
// Arguments: Int32 request id, Int64 room id, Int64 age in milliseconds (-1
// when the range is used), Int64 range start, Int64 range end (UTC ms; 0 and
// 0 when the age is used).
class ClearChatHistoryRequest : public Request
{
public:
    // The age that stands for "the range is the source of truth".
    static constexpr qint64 kNoAge = -1;

    // The null request: room 0, age -1, null range.
    ClearChatHistoryRequest();
    // By age; the range stays null.
    ClearChatHistoryRequest(qint32 requestId, qint64 roomId, qint64 olderThanMillis);
    // By range; the age is -1.
    ClearChatHistoryRequest(qint32 requestId, qint64 roomId, const TimeRange &topLevelTextMessageCreatedTimeRange);

    qint64 roomId() const { return m_roomId; }
    qint64 olderThanMillis() const { return m_olderThanMillis; }
    const TimeRange &topLevelTextMessageCreatedTimeRange() const { return m_topLevelTextMessageCreatedTimeRange; }

    // The creation times of the top-level messages to remove, in UTC ms:
    // - a null request gives a null range, without a log;
    // - a range gives that range unchanged;
    // - an age of 0 or more gives 0 to the current time (read at this call)
    //   minus the age;
    // - age -1 without a range logs "No source of truth" at critical level,
    //   and an age below -1 logs "Wrong m_olderThanMillis:" with the age at
    //   critical level; both give a null range.
    TimeRange toLocalTimeTopLevelTextMessageCreatedTimeRange() const;

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null request. An age of -1 takes the range from the last two
    // arguments; any other age leaves the range null and ignores them.
    // Further arguments are ignored.
    static ClearChatHistoryRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The room and the range, without the request id and the age.
    QString toString() const override;

private:
    qint64 m_roomId;
    qint64 m_olderThanMillis;
    TimeRange m_topLevelTextMessageCreatedTimeRange;
};

class ClearChatHistoryResponse
    : public FieldlessResponse<ClearChatHistoryResponse, NetworkMessageType::ClearChatHistoryResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
