/*
 * Maps each EngineEventType value to its enumerator's spelling, which is also the event's class
 * name in logs. The switch has one case for each number from 0 to 29, including the two kinds that
 * have no event class. A value with no case can still reach here through the unchecked qint32
 * constructor. Such a value is logged at critical level and rendered as its number, so callers
 * always get a non-empty string.
 */
#include "engine/src/events/engine_event_type.h"

#include <QtCore/QDebug>

QString EngineEventType::name() const
{
    // Each returned literal must spell its enumerator exactly, because the header ties name() to
    // the class name. An enumerator added to the enum without a case here falls through to the
    // fallback below instead.
    switch (m_value) {
    case UserCreatedEngineEvent:
        return QStringLiteral("UserCreatedEngineEvent");
    case UserUpdatedEngineEvent:
        return QStringLiteral("UserUpdatedEngineEvent");
    case UserDeletedEngineEvent:
        return QStringLiteral("UserDeletedEngineEvent");
    case UserPictureCreatedEngineEvent:
        return QStringLiteral("UserPictureCreatedEngineEvent");
    case UserPictureChangedEngineEvent:
        return QStringLiteral("UserPictureChangedEngineEvent");
    case UserPictureDeletedEngineEvent:
        return QStringLiteral("UserPictureDeletedEngineEvent");
    case RoomCreatedEngineEvent:
        return QStringLiteral("RoomCreatedEngineEvent");
    case RoomUpdatedEngineEvent:
        return QStringLiteral("RoomUpdatedEngineEvent");
    case RoomDeletedEngineEvent:
        return QStringLiteral("RoomDeletedEngineEvent");
    case ChatHistoryClearedEngineEvent:
        return QStringLiteral("ChatHistoryClearedEngineEvent");
    case UserToRoomRelationCreatedEngineEvent:
        return QStringLiteral("UserToRoomRelationCreatedEngineEvent");
    case UserToRoomRelationUpdatedEngineEvent:
        return QStringLiteral("UserToRoomRelationUpdatedEngineEvent");
    case UserToRoomRelationDeletedEngineEvent:
        return QStringLiteral("UserToRoomRelationDeletedEngineEvent");
    case TextMessagesCreatedEngineEvent:
        return QStringLiteral("TextMessagesCreatedEngineEvent");
    case TextMessagesUpdatedEngineEvent:
        return QStringLiteral("TextMessagesUpdatedEngineEvent");
    case TextMessageDeletedEngineEvent:
        return QStringLiteral("TextMessageDeletedEngineEvent");
    case AttachmentCreatedEngineEvent:
        return QStringLiteral("AttachmentCreatedEngineEvent");
    case AttachmentUpdatedEngineEvent:
        return QStringLiteral("AttachmentUpdatedEngineEvent");
    case AttachmentDeletedEngineEvent:
        return QStringLiteral("AttachmentDeletedEngineEvent");
    case AttachmentUploadTaskCreatedEngineEvent:
        return QStringLiteral("AttachmentUploadTaskCreatedEngineEvent");
    case AttachmentUploadTaskUpdatedEngineEvent:
        return QStringLiteral("AttachmentUploadTaskUpdatedEngineEvent");
    case AttachmentUploadTaskDeletedEngineEvent:
        return QStringLiteral("AttachmentUploadTaskDeletedEngineEvent");
    case AttachmentDownloadTaskCreatedEngineEvent:
        return QStringLiteral("AttachmentDownloadTaskCreatedEngineEvent");
    case AttachmentDownloadTaskUpdatedEngineEvent:
        return QStringLiteral("AttachmentDownloadTaskUpdatedEngineEvent");
    case AttachmentDownloadTaskDeletedEngineEvent:
        return QStringLiteral("AttachmentDownloadTaskDeletedEngineEvent");
    case LocalDataItemCreatedEngineEvent:
        return QStringLiteral("LocalDataItemCreatedEngineEvent");
    case LocalDataItemUpdatedEngineEvent:
        return QStringLiteral("LocalDataItemUpdatedEngineEvent");
    case LocalDataItemDeletedEngineEvent:
        return QStringLiteral("LocalDataItemDeletedEngineEvent");
    case ServerPropertyChangedEngineEvent:
        return QStringLiteral("ServerPropertyChangedEngineEvent");
    case TextMessagesMarkedAsReadEngineEvent:
        return QStringLiteral("TextMessagesMarkedAsReadEngineEvent");
    }
    // This is reached only when m_value matches no case. For example, EngineEventType(31).name()
    // logs Unexpected m_value: 31 and returns "31", and a raw value of -1 returns "-1".
    qCritical() << "Unexpected m_value:" << toInt();
    return QString::number(toInt());
}
