/*
 * Defines the constructor and defaulted destructor of the abstract membership engine.
 */
#include "engine/user_to_room_relation_engine.h"

UserToRoomRelationEngine::UserToRoomRelationEngine(QObject *parent)
    : QObject(parent)
{
}

UserToRoomRelationEngine::~UserToRoomRelationEngine() = default;
