/*
 * Builds the picture-deleted event and its debug text. It carries only the user id and says
 * nothing about what picture, if any, was removed.
 */
#include "engine/src/events/user_picture_deleted_engine_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/prime/string_util.h"

UserPictureDeletedEngineEvent::UserPictureDeletedEngineEvent(qint64 userId)
    : EngineEvent(EngineEventType::UserPictureDeletedEngineEvent)
    , m_userId(userId)
{
}

UserPictureDeletedEngineEvent::~UserPictureDeletedEngineEvent() = default;

QString UserPictureDeletedEngineEvent::toString() const
{
    // The label comes from this literal, so renaming the class means editing it here.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("UserPictureDeletedEngineEvent::toString")));
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    return builder.toString();
}
