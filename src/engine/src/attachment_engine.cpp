/*
 * Defines the abstract attachment engine's empty constructor, which passes parent to QObject, and
 * its defaulted destructor.
 */
#include "engine/src/attachment_engine.h"

AttachmentEngine::AttachmentEngine(QObject *parent)
    : QObject(parent)
{
}

AttachmentEngine::~AttachmentEngine() = default;
