/*
 * Builds the update event from the message set as written and as stored before, both held by
 * value, and prints the new set and then the old one.
 */
#include "engine/events/text_messages_updated_engine_event.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

TextMessagesUpdatedEngineEvent::TextMessagesUpdatedEngineEvent(const TextMessageSet &textMessages,
                                                               const TextMessageSet &oldTextMessages)
    : EngineEvent(EngineEventType::TextMessagesUpdatedEngineEvent)
    , m_textMessages(textMessages)
    , m_oldTextMessages(oldTextMessages)
{
}

TextMessagesUpdatedEngineEvent::~TextMessagesUpdatedEngineEvent() = default;

QString TextMessagesUpdatedEngineEvent::toString() const
{
    // The heading is taken from this literal, not from type().name(), so a rename of the class has
    // to touch the literal as well.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("TextMessagesUpdatedEngineEvent::toString")));
    builder.add(QStringLiteral("m_textMessages.toString()"), m_textMessages.toString());
    builder.add(QStringLiteral("m_oldTextMessages.toString()"), m_oldTextMessages.toString());
    return builder.toString();
}
