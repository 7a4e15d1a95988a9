/*
 * Implements ClearChatHistoryRequest, whose room is cleared by either an age or a creation-time
 * range. Each constructor sets one source and leaves the other at its empty value. fromArgs
 * chooses the constructor from the age it reads, and toArgs writes both sources every time, so the
 * two round-trip. toLocalTimeTopLevelTextMessageCreatedTimeRange turns whichever source is set
 * into a range.
 */
#include "client_server_protocol/room/clear_chat_history_request.h"

#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>

namespace client_server_protocol {

ClearChatHistoryRequest::ClearChatHistoryRequest()
    : Request(NetworkMessageType::ClearChatHistoryRequest)
    , m_roomId(0)
    , m_olderThanMillis(kNoAge)
{
}

ClearChatHistoryRequest::ClearChatHistoryRequest(qint32 requestId, qint64 roomId, qint64 olderThanMillis)
    : Request(NetworkMessageType::ClearChatHistoryRequest, requestId)
    , m_roomId(roomId)
    , m_olderThanMillis(olderThanMillis)
{
}

ClearChatHistoryRequest::ClearChatHistoryRequest(qint32 requestId, qint64 roomId,
                                                 const TimeRange &topLevelTextMessageCreatedTimeRange)
    : Request(NetworkMessageType::ClearChatHistoryRequest, requestId)
    , m_roomId(roomId)
    , m_olderThanMillis(kNoAge)
    , m_topLevelTextMessageCreatedTimeRange(topLevelTextMessageCreatedTimeRange)
{
}

TimeRange ClearChatHistoryRequest::toLocalTimeTopLevelTextMessageCreatedTimeRange() const
{
    // Checked first, so a null request returns quietly instead of logging "No source of truth".
    if (isNull())
        return TimeRange();
    // A range set by the range constructor wins, and the age is not looked at.
    if (!m_topLevelTextMessageCreatedTimeRange.isNull())
        return m_topLevelTextMessageCreatedTimeRange;
    // The age constructor called with -1 ends up here, because it holds neither source.
    if (m_olderThanMillis == kNoAge) {
        qCritical() << "No source of truth";
        return TimeRange();
    }
    // A negative age would put the end in the future, and near the lowest
    // 64-bit value overflow the subtraction.
    if (m_olderThanMillis < 0) {
        qCritical() << "Wrong m_olderThanMillis:" << m_olderThanMillis;
        return TimeRange();
    }
    // With a current time of 1,000,000 ms and an age of 60,000, the range is 0 to 940,000; an age
    // of 0 runs up to now.
    return TimeRange(0, QDateTime::currentMSecsSinceEpoch() - m_olderThanMillis);
}

ClearChatHistoryRequest ClearChatHistoryRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint64 roomId = reader.readInt64();
    const qint64 olderThanMillis = reader.readInt64();
    const qint64 startUtcMillis = reader.readInt64();
    const qint64 endUtcMillis = reader.readInt64();
    // All five values are read before this one check, so the range arguments must be present even
    // when the age is used.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return ClearChatHistoryRequest();
    }
    // For example, arguments (7, 42, -1, 1000, 2000) give the range 1000 to 2000, and (7, 42,
    // 3600000, 0, 0) give that age with the last two dropped.
    if (olderThanMillis == kNoAge)
        return ClearChatHistoryRequest(requestId, roomId, TimeRange(startUtcMillis, endUtcMillis));
    return ClearChatHistoryRequest(requestId, roomId, olderThanMillis);
}

// Always five arguments, so fromArgs finds the range slots whichever source is set.
ArgList ClearChatHistoryRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64(m_olderThanMillis);
    args.appendInt64(m_topLevelTextMessageCreatedTimeRange.startUtcMillis());
    args.appendInt64(m_topLevelTextMessageCreatedTimeRange.endUtcMillis());
    return args;
}

// A request made by age shows only a null range here, because the age is left out.
QString ClearChatHistoryRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_topLevelTextMessageCreatedTimeRange.toString()"),
                m_topLevelTextMessageCreatedTimeRange.toString());
    return builder.toString();
}

} // namespace client_server_protocol
