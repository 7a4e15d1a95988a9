/*
 * Builds the event announcing a new download task, and its debug text. The constructor tags the
 * base with the matching EngineEventType. toString lists both held entities, the task and then its
 * attachment, through their own toString.
 */
#include "engine/src/events/attachment_download_task_created_engine_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/prime/string_util.h"

AttachmentDownloadTaskCreatedEngineEvent::AttachmentDownloadTaskCreatedEngineEvent(
    const AttachmentDownloadTask &attachmentDownloadTask,
    const Attachment &attachment)
    : EngineEvent(EngineEventType::AttachmentDownloadTaskCreatedEngineEvent)
    , m_attachmentDownloadTask(attachmentDownloadTask)
    , m_attachment(attachment)
{
}

AttachmentDownloadTaskCreatedEngineEvent::~AttachmentDownloadTaskCreatedEngineEvent() = default;

QString AttachmentDownloadTaskCreatedEngineEvent::toString() const
{
    // The label comes from this hard-coded literal, so renaming the class means editing it here as
    // well.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("AttachmentDownloadTaskCreatedEngineEvent::toString")));
    builder.add(QStringLiteral("m_attachmentDownloadTask.toString()"), m_attachmentDownloadTask.toString());
    builder.add(QStringLiteral("m_attachment.toString()"), m_attachment.toString());
    return builder.toString();
}
