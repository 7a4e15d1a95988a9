/*
 * Gives the abstract upload-task engine its QObject-parenting constructor and a defaulted
 * destructor.
 */
#include "engine/src/attachment_upload_task_engine.h"

AttachmentUploadTaskEngine::AttachmentUploadTaskEngine(QObject *parent)
    : QObject(parent)
{
}

AttachmentUploadTaskEngine::~AttachmentUploadTaskEngine() = default;
