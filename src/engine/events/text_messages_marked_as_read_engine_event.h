#pragma once

#include "engine/events/engine_event.h"

#include <QtCore/QtGlobal>

// A user marked text messages as read.
class TextMessagesMarkedAsReadEngineEvent : public EngineEvent
{
public:
    explicit TextMessagesMarkedAsReadEngineEvent(qint64 readerUserId);
    ~TextMessagesMarkedAsReadEngineEvent() override;

    // The user who read.
    qint64 readerUserId() const { return m_readerUserId; }

private:
    qint64 m_readerUserId;
};
