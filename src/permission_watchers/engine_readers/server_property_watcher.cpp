/*
 * Narrows the engine's single event stream down to changes of one server property. Every engine
 * event reaches onEngineEvent, which drops all but ServerPropertyChangedEngineEvent and emits
 * serverPropertyChanged only when the changed property has the watched type.
 */
#include "permission_watchers/engine_readers/server_property_watcher.h"

#include "engine/engine.h"
#include "engine/events/engine_event.h"
#include "engine/events/server_property_changed_engine_event.h"
#include "persistent_data_entities/server_property/server_property.h"

ServerPropertyWatcher::ServerPropertyWatcher(const ServerPropertyType &serverPropertyType, Engine *engine,
                                             QObject *parent)
    : QObject(parent)
    , m_serverPropertyType(serverPropertyType)
{
    connect(engine, &Engine::engineEvent, this, &ServerPropertyWatcher::onEngineEvent);
}

void ServerPropertyWatcher::onEngineEvent(const EngineEvent &engineEvent)
{
    if (engineEvent.type() != EngineEventType::ServerPropertyChangedEngineEvent) {
        return;
    }
    // The static_cast is sound only because the type tag was checked just above; reordering these
    // steps would misread other events.
    const auto &event = static_cast<const ServerPropertyChangedEngineEvent &>(engineEvent);
    if (event.serverProperty().type() == m_serverPropertyType) {
        emit serverPropertyChanged();
    }
}
