#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The standard not-found and already-exists texts of the engine layer. The
// engines log them when they refuse an operation (as a warning where a
// caller's stale view or mistake can be the cause, such as an id of something
// just deleted; at critical level where only a fault of the server can); request
// handlers, permission watchers and the web API word their own errors with
// them. Ids are written in decimal (negative ones with their minus sign), and
// every text ends with a full stop.
class EngineError
{
public:
    EngineError() = delete;

    // "Attachment not found by attachmentId=<id>."
    static QString attachmentNotFound(qint64 attachmentId);
    // "Room not found by roomId=<id>."
    static QString roomNotFound(qint64 roomId);
    // "TextMessage already exists with textMessageId=<id>."
    static QString textMessageAlreadyExists(qint64 textMessageId);
    // "TextMessage not found by textMessageId=<id>."
    static QString textMessageNotFound(qint64 textMessageId);
    // "Top level TextMessage expected by textMessageId=<id>."
    static QString topLevelTextMessageExpected(qint64 textMessageId);
    // "User not found by userId=<id>."
    static QString userNotFound(qint64 userId);
    // "UserToRoomRelation already exists with userId=<userId> and roomId=<roomId>."
    static QString userToRoomRelationAlreadyExists(qint64 userId, qint64 roomId);
    // "UserToRoomRelation not found by userId=<userId> and roomId=<roomId>."
    static QString userToRoomRelationNotFound(qint64 userId, qint64 roomId);
};
