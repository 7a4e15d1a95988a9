/*
 * Only hands the parent to QObject; every operation is pure virtual.
 */
#include "engine/user_picture_engine.h"

UserPictureEngine::UserPictureEngine(QObject *parent)
    : QObject(parent)
{
}

UserPictureEngine::~UserPictureEngine() = default;
