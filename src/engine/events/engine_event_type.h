#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The one list of the engine event types. The enumerators, name() and the copy
// of an event as its own class are generated from it.
//
// Row: X(number, Name, Yes | No)
//   number  never changes and is never reused; unique (checked at compile time)
//   Name    the event class that carries the type, and the type's name
//   Yes     the class exists; No: no class, no engine emits the type
#define KESTRO_ENGINE_EVENT_TYPES(X) \
    X(0, UserCreatedEngineEvent, Yes) \
    X(1, UserUpdatedEngineEvent, Yes) \
    X(2, UserDeletedEngineEvent, Yes) \
    X(3, UserPictureCreatedEngineEvent, No) \
    X(4, UserPictureChangedEngineEvent, Yes) \
    X(5, UserPictureDeletedEngineEvent, Yes) \
    X(6, RoomCreatedEngineEvent, Yes) \
    X(7, RoomUpdatedEngineEvent, Yes) \
    X(8, RoomDeletedEngineEvent, Yes) \
    X(9, ChatHistoryClearedEngineEvent, Yes) \
    X(10, UserToRoomRelationCreatedEngineEvent, Yes) \
    X(11, UserToRoomRelationUpdatedEngineEvent, Yes) \
    X(12, UserToRoomRelationDeletedEngineEvent, Yes) \
    X(13, TextMessagesCreatedEngineEvent, Yes) \
    X(14, TextMessagesUpdatedEngineEvent, Yes) \
    X(15, TextMessageDeletedEngineEvent, Yes) \
    X(16, AttachmentCreatedEngineEvent, Yes) \
    X(17, AttachmentUpdatedEngineEvent, Yes) \
    X(18, AttachmentDeletedEngineEvent, Yes) \
    X(19, AttachmentUploadTaskCreatedEngineEvent, Yes) \
    X(20, AttachmentUploadTaskUpdatedEngineEvent, Yes) \
    X(21, AttachmentUploadTaskDeletedEngineEvent, Yes) \
    X(22, AttachmentDownloadTaskCreatedEngineEvent, Yes) \
    X(23, AttachmentDownloadTaskUpdatedEngineEvent, Yes) \
    X(24, AttachmentDownloadTaskDeletedEngineEvent, Yes) \
    X(25, LocalDataItemCreatedEngineEvent, Yes) \
    X(26, LocalDataItemUpdatedEngineEvent, No) \
    X(27, LocalDataItemDeletedEngineEvent, Yes) \
    X(28, ServerPropertyChangedEngineEvent, Yes) \
    X(29, TextMessagesMarkedAsReadEngineEvent, Yes)

// The kind of an engine event. Each enumerator is named after the event class
// that carries it, and name() returns that class name. UserPictureCreatedEngineEvent
// and LocalDataItemUpdatedEngineEvent have no class: no engine emits them, so
// listeners need not handle them. The numbers never change.
class EngineEventType
{
public:
    enum Value : qint32 {
#define KESTRO_ENGINE_EVENT_TYPE_ENUMERATOR(number, Name, hasClass) QTAUX_CLOSED_SET_ENUMERATOR(number, Name)
        KESTRO_ENGINE_EVENT_TYPES(KESTRO_ENGINE_EVENT_TYPE_ENUMERATOR)
#undef KESTRO_ENGINE_EVENT_TYPE_ENUMERATOR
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
