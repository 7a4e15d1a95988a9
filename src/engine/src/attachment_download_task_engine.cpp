/*
 * Out-of-line constructor and destructor of the abstract AttachmentDownloadTaskEngine; parent
 * becomes its Qt owner.
 */
#include "engine/src/attachment_download_task_engine.h"

AttachmentDownloadTaskEngine::AttachmentDownloadTaskEngine(QObject *parent)
    : QObject(parent)
{
}

AttachmentDownloadTaskEngine::~AttachmentDownloadTaskEngine() = default;
