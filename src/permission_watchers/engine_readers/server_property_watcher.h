#pragma once

#include "persistent_data_entities/server_property/server_property_type.h"

#include <QtCore/QObject>

class Engine;
class EngineEvent;

// Tells its owner that one server-wide setting has changed: emits
// serverPropertyChanged for every stored change of that property. The engine
// announces a property only when its stored value changes, so storing an
// equal value emits nothing. Main thread only; the engine must outlive it.
class ServerPropertyWatcher : public QObject
{
    Q_OBJECT

public:
    ServerPropertyWatcher(const ServerPropertyType &serverPropertyType, Engine *engine, QObject *parent);

signals:
    void serverPropertyChanged();

public slots:
    void onEngineEvent(const EngineEvent &engineEvent);

private:
    ServerPropertyType m_serverPropertyType;
};
