/*
 * Base construction and destruction for the AttachmentEngine interface.
 */
#include "engine/attachment_engine.h"

AttachmentEngine::AttachmentEngine(QObject *parent)
    : QObject(parent)
{
}

AttachmentEngine::~AttachmentEngine() = default;
