/*
 * Builds the event for a replaced download task, and its debug text. The constructor takes the new
 * task first and the previously stored one second, then tags the base with the updated type.
 * toString prints both in that same order, so log lines show new before old.
 */
#include "engine/src/events/attachment_download_task_updated_engine_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/prime/string_util.h"

AttachmentDownloadTaskUpdatedEngineEvent::AttachmentDownloadTaskUpdatedEngineEvent(
    const AttachmentDownloadTask &attachmentDownloadTask,
    const AttachmentDownloadTask &oldAttachmentDownloadTask)
    : EngineEvent(EngineEventType::AttachmentDownloadTaskUpdatedEngineEvent)
    , m_attachmentDownloadTask(attachmentDownloadTask)
    , m_oldAttachmentDownloadTask(oldAttachmentDownloadTask)
{
}

AttachmentDownloadTaskUpdatedEngineEvent::~AttachmentDownloadTaskUpdatedEngineEvent() = default;

QString AttachmentDownloadTaskUpdatedEngineEvent::toString() const
{
    // The label comes from this literal, so keep it in step with the class name.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("AttachmentDownloadTaskUpdatedEngineEvent::toString")));
    builder.add(QStringLiteral("m_attachmentDownloadTask.toString()"), m_attachmentDownloadTask.toString());
    builder.add(QStringLiteral("m_oldAttachmentDownloadTask.toString()"), m_oldAttachmentDownloadTask.toString());
    return builder.toString();
}
