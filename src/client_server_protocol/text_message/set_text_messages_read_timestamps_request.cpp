/*
 * Reads the read-timestamps request by hand, so that the third argument may be absent and its
 * length can be checked against the ids. Writing and debug text come from the same field-list
 * macro the header declares.
 */
#include "client_server_protocol/text_message/set_text_messages_read_timestamps_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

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
    // Empty times pass, so a request with ids only is valid. For example, 3 ids with 0 or 3 times
    // are accepted, while 3 ids with 2 times are refused.
    if (!readTimestamps.isEmpty() && readTimestamps.size() != textMessageIds.size()) {
        qCritical() << "Wrong readTimestamps size";
        return SetTextMessagesReadTimestampsRequest();
    }
    return SetTextMessagesReadTimestampsRequest(requestId, textMessageIds, readTimestamps);
}

// Writes both lists, so a request read without times goes back out with an empty third list.
CLIENT_SERVER_PROTOCOL_DEFINE_TO_ARGS(SetTextMessagesReadTimestampsRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_SET_TEXT_MESSAGES_READ_TIMESTAMPS_REQUEST_FIELDS)

CLIENT_SERVER_PROTOCOL_DEFINE_TO_STRING(SetTextMessagesReadTimestampsRequest, Request,
                                        CLIENT_SERVER_PROTOCOL_SET_TEXT_MESSAGES_READ_TIMESTAMPS_REQUEST_FIELDS)

} // namespace client_server_protocol
