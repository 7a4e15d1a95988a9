#pragma once

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

class Attachment;
class AttachmentSet;
class Room;
class TextMessage;
class TextMessageProperties;
class TextMessageReadTimestamps;
class User;

// The one JSON form of each entity the web API hands out, shared by every
// route and the event stream. Ids and times are integers with all 64 bits,
// enumerations their names, texts as stored; no form ever holds null or a
// member not listed here (no password hash, no property blobs).
namespace http_request_processor_impl {

// userId, userName, displayName, status, isAdmin, createdUtc, lastModifiedUtc.
QJsonObject userToJson(const User &user);

// roomId, roomType, displayName, createdUtc, lastModifiedUtc, unreadMessageCount:
// the display name and the unread count as the reading user sees them.
QJsonObject roomToJson(const Room &room, const QString &displayName, qint32 unreadMessageCount);

// The message with "issueProperties" for an issue, "meetingProperties" for a
// meeting, and "attachments": those of the set that belong to this message and
// are ready for download, in the set's order.
QJsonObject textMessageToJson(const TextMessage &textMessage, const AttachmentSet &attachments, qint32 commentCount);

// One {"userId", "readUtc"} per reader, in ascending user id.
QJsonArray readTimestampsToJson(const TextMessageReadTimestamps &readTimestamps);

// {"type", "status", "assignees"}.
QJsonObject issuePropertiesToJson(const TextMessageProperties &properties);

// The attachment; "fileChecksum" in lower-case hexadecimal, "" when empty.
QJsonObject attachmentToJson(const Attachment &attachment);

} // namespace http_request_processor_impl
