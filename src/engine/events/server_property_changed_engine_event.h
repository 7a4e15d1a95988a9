#pragma once

#include "engine/events/engine_event.h"
#include "persistent_data_entities/server_property/server_property.h"

// A server property was written with a value that differs from the stored one.
class ServerPropertyChangedEngineEvent : public EngineEvent
{
public:
    ServerPropertyChangedEngineEvent(const ServerProperty &serverProperty, const ServerProperty &oldServerProperty);
    ~ServerPropertyChangedEngineEvent() override;

    // As written.
    const ServerProperty &serverProperty() const { return m_serverProperty; }
    // As stored before; the null property when there was no row.
    const ServerProperty &oldServerProperty() const { return m_oldServerProperty; }

    QString toString() const override;

private:
    ServerProperty m_serverProperty;
    ServerProperty m_oldServerProperty;
};
