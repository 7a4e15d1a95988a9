/*
 * Builds the engine's refusal texts by joining a fixed phrase, the decimal id and a full stop.
 */
#include "engine/engine_error.h"

// QString::number writes plain ASCII digits whatever the machine's locale.

QString EngineError::attachmentNotFound(qint64 attachmentId)
{
    // For example, attachmentId 42 gives "Attachment not found by attachmentId=42.", and a
    // negative id keeps its minus sign.
    return QStringLiteral("Attachment not found by attachmentId=") + QString::number(attachmentId) + u'.';
}

QString EngineError::roomNotFound(qint64 roomId)
{
    return QStringLiteral("Room not found by roomId=") + QString::number(roomId) + u'.';
}

QString EngineError::textMessageAlreadyExists(qint64 textMessageId)
{
    // Unlike the not-found texts, this one is worded with "with" rather than "by".
    return QStringLiteral("TextMessage already exists with textMessageId=") + QString::number(textMessageId) + u'.';
}

QString EngineError::textMessageNotFound(qint64 textMessageId)
{
    return QStringLiteral("TextMessage not found by textMessageId=") + QString::number(textMessageId) + u'.';
}

QString EngineError::topLevelTextMessageExpected(qint64 textMessageId)
{
    return QStringLiteral("Top level TextMessage expected by textMessageId=") + QString::number(textMessageId)
           + u'.';
}

QString EngineError::userNotFound(qint64 userId)
{
    return QStringLiteral("User not found by userId=") + QString::number(userId) + u'.';
}

QString EngineError::userToRoomRelationAlreadyExists(qint64 userId, qint64 roomId)
{
    // With two ids, userId 3 and roomId -1 give "... with userId=3 and roomId=-1.".
    return QStringLiteral("UserToRoomRelation already exists with userId=") + QString::number(userId)
           + QStringLiteral(" and roomId=") + QString::number(roomId) + u'.';
}

// Same layout as userToRoomRelationAlreadyExists; only the phrase before the ids differs.
QString EngineError::userToRoomRelationNotFound(qint64 userId, qint64 roomId)
{
    return QStringLiteral("UserToRoomRelation not found by userId=") + QString::number(userId)
           + QStringLiteral(" and roomId=") + QString::number(roomId) + u'.';
}
