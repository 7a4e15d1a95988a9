/*
 * Out-of-line constructor and destructor of the abstract RoomEngine interface.
 */
#include "engine/room_engine.h"

RoomEngine::RoomEngine(QObject *parent)
    : QObject(parent)
{
}

RoomEngine::~RoomEngine() = default;
