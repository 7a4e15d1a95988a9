/*
 * Builds the picture-changed event and its debug text. The event carries only the user id, so the
 * picture itself is not part of it and must be read elsewhere.
 */
#include "engine/src/events/user_picture_changed_engine_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/prime/string_util.h"

UserPictureChangedEngineEvent::UserPictureChangedEngineEvent(qint64 userId)
    : EngineEvent(EngineEventType::UserPictureChangedEngineEvent)
    , m_userId(userId)
{
}

UserPictureChangedEngineEvent::~UserPictureChangedEngineEvent() = default;

QString UserPictureChangedEngineEvent::toString() const
{
    // The label comes from this literal, so keep it in step with the class name.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("UserPictureChangedEngineEvent::toString")));
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    return builder.toString();
}
