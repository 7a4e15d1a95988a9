/*
 * Builds the creation event from the stored message set and the newly-created flag. It prints the
 * set's toString() and then the flag under the class name.
 */
#include "engine/events/text_messages_created_engine_event.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

TextMessagesCreatedEngineEvent::TextMessagesCreatedEngineEvent(const TextMessageSet &textMessages, bool isNewlyCreated)
    : EngineEvent(EngineEventType::TextMessagesCreatedEngineEvent)
    , m_textMessages(textMessages)
    , m_isNewlyCreated(isNewlyCreated)
{
}

TextMessagesCreatedEngineEvent::~TextMessagesCreatedEngineEvent() = default;

QString TextMessagesCreatedEngineEvent::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("TextMessagesCreatedEngineEvent::toString")));
    builder.add(QStringLiteral("m_textMessages.toString()"), m_textMessages.toString());
    // The flag is printed as well, so one log line shows whether the messages were just posted or
    // imported.
    builder.addBool(QStringLiteral("m_isNewlyCreated"), m_isNewlyCreated);
    return builder.toString();
}
