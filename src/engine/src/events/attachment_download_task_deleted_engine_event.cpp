/*
 * Builds the event announcing a deleted download task, and its debug text. The constructor tags
 * the base with AttachmentDownloadTaskDeletedEngineEvent, and toString prints the task as it stood
 * before deletion.
 */
#include "engine/src/events/attachment_download_task_deleted_engine_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/prime/string_util.h"

AttachmentDownloadTaskDeletedEngineEvent::AttachmentDownloadTaskDeletedEngineEvent(const AttachmentDownloadTask &deletedAttachmentDownloadTask)
    : EngineEvent(EngineEventType::AttachmentDownloadTaskDeletedEngineEvent)
    , m_deletedAttachmentDownloadTask(deletedAttachmentDownloadTask)
{
}

AttachmentDownloadTaskDeletedEngineEvent::~AttachmentDownloadTaskDeletedEngineEvent() = default;

QString AttachmentDownloadTaskDeletedEngineEvent::toString() const
{
    // The label comes from this literal, so it must be edited if the class is renamed.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("AttachmentDownloadTaskDeletedEngineEvent::toString")));
    builder.add(QStringLiteral("m_deletedAttachmentDownloadTask.toString()"),
                m_deletedAttachmentDownloadTask.toString());
    return builder.toString();
}
