/*
 * Carries a batch of read text message ids with optional per-message read times, held as two
 * parallel lists. fromArgs reads the id list and, when present, the time list by index, then
 * checks that the two lists line up. toArgs always writes both lists, and toString reports only
 * their sizes.
 */
#include "client_server_protocol/src/set_text_messages_read_timestamps_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SetTextMessagesReadTimestampsRequest::SetTextMessagesReadTimestampsRequest()
    : Request(NetworkMessageType::SetTextMessagesReadTimestampsRequest)
{
}

SetTextMessagesReadTimestampsRequest::SetTextMessagesReadTimestampsRequest(qint32 requestId,
                                                                           const QList<qint64> &textMessageIds,
                                                                           const QList<qint64> &readTimestamps)
    : Request(NetworkMessageType::SetTextMessagesReadTimestampsRequest, requestId)
    , m_textMessageIds(textMessageIds)
    , m_readTimestamps(readTimestamps)
{
}

SetTextMessagesReadTimestampsRequest SetTextMessagesReadTimestampsRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QList<qint64> textMessageIds;
    QList<qint64> readTimestamps;
    if (!args.getInt32(0, &requestId) || !args.getInt64List(1, &textMessageIds)
        || (args.count() >= 3 && !args.getInt64List(2, &readTimestamps))) {
        qCritical() << "Wrong args:" << args.toString();
        return SetTextMessagesReadTimestampsRequest();
    }
    // Ids and times pair by position, so their lengths must match unless the times are absent. For
    // example, ids [10, 11] with times [5] give sizes 2 and 1, which differ, so the result is the
    // null request; ids [10, 11] with no times pass.
    if (!readTimestamps.isEmpty() && readTimestamps.size() != textMessageIds.size()) {
        qCritical() << "Wrong readTimestamps size";
        return SetTextMessagesReadTimestampsRequest();
    }
    return SetTextMessagesReadTimestampsRequest(requestId, textMessageIds, readTimestamps);
}

ArgList SetTextMessagesReadTimestampsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64List(m_textMessageIds);
    // The times are written even when empty, so every list this produces has three entries.
    args.appendInt64List(m_readTimestamps);
    return args;
}

QString SetTextMessagesReadTimestampsRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_textMessageIds.size()"), QString::number(m_textMessageIds.size()));
    builder.add(QStringLiteral("m_readTimestamps.size()"), QString::number(m_readTimestamps.size()));
    return builder.toString();
}

} // namespace client_server_protocol
