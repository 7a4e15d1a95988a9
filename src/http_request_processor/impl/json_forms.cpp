/*
 * Turns users, rooms, text messages and their attachments into the QJsonObject and QJsonArray
 * forms the web API returns. Each function reads only its arguments and keeps no state, so they
 * can be called in any order. textMessageToJson builds on the others: it nests
 * readTimestampsToJson, adds issuePropertiesToJson for an issue message and attachmentToJson for
 * each attachment it keeps. Enumerations are written by their name(), and times by the millisecond
 * values the entities give.
 */
#include "http_request_processor/impl/json_forms.h"

#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/attachment/attachment_set.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/text_message/text_message_read_timestamps.h"
#include "persistent_data_entities/user/user.h"

namespace http_request_processor_impl {

QJsonObject userToJson(const User &user)
{
    QJsonObject json;
    json.insert(QStringLiteral("userId"), user.userId());
    json.insert(QStringLiteral("userName"), user.userName());
    json.insert(QStringLiteral("displayName"), user.displayName());
    json.insert(QStringLiteral("status"), user.status().name());
    json.insert(QStringLiteral("isAdmin"), user.isAdmin());
    json.insert(QStringLiteral("createdUtc"), user.createdUtcMillis());
    json.insert(QStringLiteral("lastModifiedUtc"), user.lastModifiedUtcMillis());
    return json;
}

// The room object does not supply the display name or the unread count. The caller works them out
// for the reading user and passes them in, so the same room can give different objects to
// different users.
QJsonObject roomToJson(const Room &room, const QString &displayName, qint32 unreadMessageCount)
{
    QJsonObject json;
    json.insert(QStringLiteral("roomId"), room.roomId());
    json.insert(QStringLiteral("roomType"), room.roomType().name());
    json.insert(QStringLiteral("displayName"), displayName);
    json.insert(QStringLiteral("createdUtc"), room.createdUtcMillis());
    json.insert(QStringLiteral("lastModifiedUtc"), room.lastModifiedUtcMillis());
    json.insert(QStringLiteral("unreadMessageCount"), unreadMessageCount);
    return json;
}

// commentCount is taken as given and not checked against the message; a caller passing 0 gets
// "commentCount": 0.
QJsonObject textMessageToJson(const TextMessage &textMessage, const AttachmentSet &attachments, qint32 commentCount)
{
    const TextMessageProperties &properties = textMessage.properties();
    QJsonObject json;
    json.insert(QStringLiteral("messageId"), textMessage.textMessageId());
    json.insert(QStringLiteral("userId"), textMessage.userId());
    json.insert(QStringLiteral("roomId"), textMessage.roomId());
    json.insert(QStringLiteral("markupType"), textMessage.textMarkupType().name());
    json.insert(QStringLiteral("text"), textMessage.text());
    json.insert(QStringLiteral("priority"), properties.priority().name());
    json.insert(QStringLiteral("messageType"), textMessage.textMessageType().name());
    json.insert(QStringLiteral("parentMessageId"), textMessage.parentTextMessageId());
    json.insert(QStringLiteral("readTimestamps"), readTimestampsToJson(properties.textMessageReadTimestamps()));
    // Only issue and meeting messages gain an extra member; any other type gets neither
    // "issueProperties" nor "meetingProperties".
    if (textMessage.textMessageType() == TextMessageType::Issue) {
        json.insert(QStringLiteral("issueProperties"), issuePropertiesToJson(properties));
    } else if (textMessage.textMessageType() == TextMessageType::Meeting) {
        const DateTimeDuration &dateTimeDuration = properties.dateTimeDuration();
        QJsonObject meeting;
        // A null duration is written as 0 for both the time and the duration, so
        // "meetingProperties" always holds both integers instead of leaving them out.
        meeting.insert(QStringLiteral("timeUtc"), dateTimeDuration.isNull() ? 0 : dateTimeDuration.dateTimeUtcMillis());
        meeting.insert(QStringLiteral("duration"), dateTimeDuration.isNull() ? 0 : dateTimeDuration.durationMillis());
        json.insert(QStringLiteral("meetingProperties"), meeting);
    }
    json.insert(QStringLiteral("createdUtc"), textMessage.createdUtcMillis());
    json.insert(QStringLiteral("lastModifiedUtc"), textMessage.lastModifiedUtcMillis());
    json.insert(QStringLiteral("lastEditedUtc"), properties.lastEditedUtcMillis());
    QJsonArray attachmentsJson;
    // The set may hold attachments of other messages. An attachment is kept only when its message
    // id matches and it is ready for download. For example, from a set of three where one belongs
    // to another message and one is in another state, only one is written.
    for (const Attachment &attachment : attachments) {
        if (attachment.textMessageId() == textMessage.textMessageId()
            && attachment.attachmentState() == AttachmentState::ReadyForDownloadFromServerToClient) {
            attachmentsJson.append(attachmentToJson(attachment));
        }
    }
    json.insert(QStringLiteral("attachments"), attachmentsJson);
    json.insert(QStringLiteral("commentCount"), commentCount);
    return json;
}

QJsonArray readTimestampsToJson(const TextMessageReadTimestamps &readTimestamps)
{
    QJsonArray json;
    // Entries come out in the container's iteration order: each key is the reader's user id, and
    // its value is the read time.
    for (auto it = readTimestamps.begin(); it != readTimestamps.end(); ++it) {
        QJsonObject entry;
        entry.insert(QStringLiteral("userId"), it.key());
        entry.insert(QStringLiteral("readUtc"), it.value());
        json.append(entry);
    }
    return json;
}

QJsonObject issuePropertiesToJson(const TextMessageProperties &properties)
{
    QJsonArray assignees;
    // Assignee ids are written in the order values() returns them.
    for (const qint64 userId : properties.issueAssignees().values()) {
        assignees.append(userId);
    }
    QJsonObject json;
    json.insert(QStringLiteral("type"), properties.issueType().name());
    json.insert(QStringLiteral("status"), properties.issueStatus().name());
    json.insert(QStringLiteral("assignees"), assignees);
    return json;
}

QJsonObject attachmentToJson(const Attachment &attachment)
{
    QJsonObject json;
    json.insert(QStringLiteral("attachmentId"), attachment.attachmentId());
    json.insert(QStringLiteral("textMessageId"), attachment.textMessageId());
    json.insert(QStringLiteral("roomId"), attachment.roomId());
    json.insert(QStringLiteral("attachmentState"), attachment.attachmentState().name());
    json.insert(QStringLiteral("fileName"), attachment.fileName());
    json.insert(QStringLiteral("fileSize"), attachment.fileSize());
    // An empty checksum gives an empty hex string, so the member holds "" rather than null.
    json.insert(QStringLiteral("fileChecksum"), QString::fromLatin1(attachment.fileChecksum().toHex()));
    json.insert(QStringLiteral("hasThumbnail"), attachment.properties().hasThumbnail());
    json.insert(QStringLiteral("createdUtc"), attachment.createdUtcMillis());
    json.insert(QStringLiteral("lastModifiedUtc"), attachment.lastModifiedUtcMillis());
    return json;
}

} // namespace http_request_processor_impl
