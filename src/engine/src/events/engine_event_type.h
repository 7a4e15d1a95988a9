#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The kind of an engine event. Each enumerator is named after the event class
// that carries it, and name() returns that class name. UserPictureCreatedEngineEvent
// and LocalDataItemUpdatedEngineEvent have no class: no engine emits them, so
// listeners need not handle them. The numbers never change.
class EngineEventType
{
public:
    enum Value : qint32 {
        UserCreatedEngineEvent = 0,
        UserUpdatedEngineEvent = 1,
        UserDeletedEngineEvent = 2,
        UserPictureCreatedEngineEvent = 3,
        UserPictureChangedEngineEvent = 4,
        UserPictureDeletedEngineEvent = 5,
        RoomCreatedEngineEvent = 6,
        RoomUpdatedEngineEvent = 7,
        RoomDeletedEngineEvent = 8,
        ChatHistoryClearedEngineEvent = 9,
        UserToRoomRelationCreatedEngineEvent = 10,
        UserToRoomRelationUpdatedEngineEvent = 11,
        UserToRoomRelationDeletedEngineEvent = 12,
        TextMessagesCreatedEngineEvent = 13,
        TextMessagesUpdatedEngineEvent = 14,
        TextMessageDeletedEngineEvent = 15,
        AttachmentCreatedEngineEvent = 16,
        AttachmentUpdatedEngineEvent = 17,
        AttachmentDeletedEngineEvent = 18,
        AttachmentUploadTaskCreatedEngineEvent = 19,
        AttachmentUploadTaskUpdatedEngineEvent = 20,
        AttachmentUploadTaskDeletedEngineEvent = 21,
        AttachmentDownloadTaskCreatedEngineEvent = 22,
        AttachmentDownloadTaskUpdatedEngineEvent = 23,
        AttachmentDownloadTaskDeletedEngineEvent = 24,
        LocalDataItemCreatedEngineEvent = 25,
        LocalDataItemUpdatedEngineEvent = 26,
        LocalDataItemDeletedEngineEvent = 27,
        ServerPropertyChangedEngineEvent = 28,
        TextMessagesMarkedAsReadEngineEvent = 29,
    };

    constexpr EngineEventType(Value value) : m_value(value) {}
    // Takes the raw number without a check.
    constexpr explicit EngineEventType(qint32 rawValue) : m_value(static_cast<Value>(rawValue)) {}

    constexpr Value value() const { return m_value; }
    constexpr int toInt() const { return m_value; }

    // The class name of the type. A number outside 0..29 logs
    // "Unexpected m_value:" at critical level and gives the number in decimal.
    QString name() const;

    friend constexpr bool operator==(EngineEventType a, EngineEventType b) = default;

private:
    Value m_value;
};
