/*
 * Builds the change event from the property as written and as stored before, both kept by value.
 * It prints the new one and then the old one through their own toString().
 */
#include "engine/events/server_property_changed_engine_event.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

ServerPropertyChangedEngineEvent::ServerPropertyChangedEngineEvent(const ServerProperty &serverProperty,
                                                                   const ServerProperty &oldServerProperty)
    : EngineEvent(EngineEventType::ServerPropertyChangedEngineEvent)
    , m_serverProperty(serverProperty)
    , m_oldServerProperty(oldServerProperty)
{
}

ServerPropertyChangedEngineEvent::~ServerPropertyChangedEngineEvent() = default;

QString ServerPropertyChangedEngineEvent::toString() const
{
    // The class name in the heading comes from this literal, not from the event's type, so the two
    // must be kept in step.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("ServerPropertyChangedEngineEvent::toString")));
    builder.add(QStringLiteral("m_serverProperty.toString()"), m_serverProperty.toString());
    builder.add(QStringLiteral("m_oldServerProperty.toString()"), m_oldServerProperty.toString());
    return builder.toString();
}
