/*
 * Only hands the parent to QObject; construction and destruction do nothing more.
 */
#include "engine/src/user_engine.h"

UserEngine::UserEngine(QObject *parent)
    : QObject(parent)
{
}

UserEngine::~UserEngine() = default;
