/*
 * Defines the constructor and defaulted destructor of the abstract snapshot engine.
 */
#include "engine/user_session_snapshot_engine.h"

UserSessionSnapshotEngine::UserSessionSnapshotEngine(QObject *parent)
    : QObject(parent)
{
}

UserSessionSnapshotEngine::~UserSessionSnapshotEngine() = default;
