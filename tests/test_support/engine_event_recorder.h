#pragma once

#include "engine/engine.h"
#include "engine/events/engine_event.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <functional>

// What one listener of an engine saw of one event; events live only during
// their delivery, so the type and the text form (which carries the payload of
// most event classes) are kept.
struct RecordedEvent
{
    EngineEventType type;
    QString text;
};

// Records every event the engine delivers, in delivery order, from its
// construction until its destruction.
class EngineEventRecorder
{
public:
    explicit EngineEventRecorder(Engine *engine)
    {
        m_connection = QObject::connect(engine, &Engine::engineEvent, [this](const EngineEvent &event) {
            m_events.append(RecordedEvent{event.type(), event.toString()});
            if (m_onEvent)
                m_onEvent(event);
        });
    }
    ~EngineEventRecorder() { QObject::disconnect(m_connection); }
    EngineEventRecorder(const EngineEventRecorder &) = delete;
    EngineEventRecorder &operator=(const EngineEventRecorder &) = delete;

    const QList<RecordedEvent> &events() const { return m_events; }
    QStringList texts() const
    {
        QStringList texts;
        for (const RecordedEvent &event : m_events)
            texts.append(event.text);
        return texts;
    }
    // The numeric types, in order.
    QList<int> types() const
    {
        QList<int> types;
        for (const RecordedEvent &event : m_events)
            types.append(event.type.toInt());
        return types;
    }
    // Also called for each event, after it has been recorded: the place to
    // copy a payload the text form does not carry.
    void setOnEvent(std::function<void(const EngineEvent &)> onEvent) { m_onEvent = std::move(onEvent); }
    void clear() { m_events.clear(); }

private:
    QMetaObject::Connection m_connection;
    QList<RecordedEvent> m_events;
    std::function<void(const EngineEvent &)> m_onEvent;
};
