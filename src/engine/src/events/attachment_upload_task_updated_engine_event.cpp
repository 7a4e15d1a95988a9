/*
 * Builds the event for a replaced upload task, and its debug text. The constructor takes the new
 * task first and the old one second, and tags the base with the updated-upload type. toString
 * prints both in that order.
 */
#include "engine/src/events/attachment_upload_task_updated_engine_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/prime/string_util.h"

AttachmentUploadTaskUpdatedEngineEvent::AttachmentUploadTaskUpdatedEngineEvent(
    const AttachmentUploadTask &attachmentUploadTask,
    const AttachmentUploadTask &oldAttachmentUploadTask)
    : EngineEvent(EngineEventType::AttachmentUploadTaskUpdatedEngineEvent)
    , m_attachmentUploadTask(attachmentUploadTask)
    , m_oldAttachmentUploadTask(oldAttachmentUploadTask)
{
}

AttachmentUploadTaskUpdatedEngineEvent::~AttachmentUploadTaskUpdatedEngineEvent() = default;

QString AttachmentUploadTaskUpdatedEngineEvent::toString() const
{
    // The label comes from this literal, so renaming the class means editing it here.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("AttachmentUploadTaskUpdatedEngineEvent::toString")));
    builder.add(QStringLiteral("m_attachmentUploadTask.toString()"), m_attachmentUploadTask.toString());
    builder.add(QStringLiteral("m_oldAttachmentUploadTask.toString()"), m_oldAttachmentUploadTask.toString());
    return builder.toString();
}
