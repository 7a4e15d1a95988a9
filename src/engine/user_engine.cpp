/*
 * Only hands the parent to QObject; every operation is pure virtual.
 */
#include "engine/user_engine.h"

UserEngine::UserEngine(QObject *parent)
    : QObject(parent)
{
}

UserEngine::~UserEngine() = default;
