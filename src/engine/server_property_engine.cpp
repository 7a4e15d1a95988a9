/*
 * Out-of-line constructor and destructor of the abstract ServerPropertyEngine interface.
 */
#include "engine/server_property_engine.h"

ServerPropertyEngine::ServerPropertyEngine(QObject *parent)
    : QObject(parent)
{
}

ServerPropertyEngine::~ServerPropertyEngine() = default;
