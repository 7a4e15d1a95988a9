/*
 * Builds the event announcing a new upload task, and its debug text. The constructor tags the base
 * with AttachmentUploadTaskCreatedEngineEvent. toString prints the task and then the attachment,
 * each through its own toString.
 */
#include "engine/src/events/attachment_upload_task_created_engine_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/prime/string_util.h"

AttachmentUploadTaskCreatedEngineEvent::AttachmentUploadTaskCreatedEngineEvent(
    const AttachmentUploadTask &attachmentUploadTask,
    const Attachment &attachment)
    : EngineEvent(EngineEventType::AttachmentUploadTaskCreatedEngineEvent)
    , m_attachmentUploadTask(attachmentUploadTask)
    , m_attachment(attachment)
{
}

AttachmentUploadTaskCreatedEngineEvent::~AttachmentUploadTaskCreatedEngineEvent() = default;

QString AttachmentUploadTaskCreatedEngineEvent::toString() const
{
    // The label comes from this literal, so a class rename has to be repeated here.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("AttachmentUploadTaskCreatedEngineEvent::toString")));
    builder.add(QStringLiteral("m_attachmentUploadTask.toString()"), m_attachmentUploadTask.toString());
    builder.add(QStringLiteral("m_attachment.toString()"), m_attachment.toString());
    return builder.toString();
}
