/*
 * Engine's base lifetime, with a runOperation that just calls the operation.
 */
#include "engine/engine.h"

Engine::Engine(QObject *parent)
    : QObject(parent)
{
}

Engine::~Engine() = default;

void Engine::runOperation(const std::function<void()> &operation)
{
    operation();
}
