/*
 * Converts the upload-task state to and from numbers and names through one table built from the
 * members macro. Enumerators, numbers and names stay in step with it.
 */
#include "persistent_data_entities/attachment/attachment_upload_task_state.h"

namespace {
constexpr qtaux::ClosedSetTable kAttachmentUploadTaskStateMembers{
    {KESTRO_ATTACHMENT_UPLOAD_TASK_STATE_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace

AttachmentUploadTaskState AttachmentUploadTaskState::fromInt(int value)
{
    // Active is the fallback, so fromInt(3) gives Active after logging.
    return AttachmentUploadTaskState(static_cast<Value>(
        kAttachmentUploadTaskStateMembers.fromInt(value, Active, "Unexpected value:", QTAUX_LOG_SITE)));
}

QString AttachmentUploadTaskState::name() const
{
    return kAttachmentUploadTaskStateMembers.name(int(m_value), "Unexpected m_value:", QTAUX_LOG_SITE);
}
