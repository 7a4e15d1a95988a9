/*
 * Builds the event announcing a deleted upload task, and its debug text. The constructor tags the
 * base with the deleted-upload type, and toString prints the removed task as it was.
 */
#include "engine/src/events/attachment_upload_task_deleted_engine_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/prime/string_util.h"

AttachmentUploadTaskDeletedEngineEvent::AttachmentUploadTaskDeletedEngineEvent(const AttachmentUploadTask &deletedAttachmentUploadTask)
    : EngineEvent(EngineEventType::AttachmentUploadTaskDeletedEngineEvent)
    , m_deletedAttachmentUploadTask(deletedAttachmentUploadTask)
{
}

AttachmentUploadTaskDeletedEngineEvent::~AttachmentUploadTaskDeletedEngineEvent() = default;

QString AttachmentUploadTaskDeletedEngineEvent::toString() const
{
    // The label comes from this literal, so keep it matching the class name.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("AttachmentUploadTaskDeletedEngineEvent::toString")));
    builder.add(QStringLiteral("m_deletedAttachmentUploadTask.toString()"), m_deletedAttachmentUploadTask.toString());
    return builder.toString();
}
