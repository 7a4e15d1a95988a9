/*
 * Maps AttachmentDownloadTaskState numbers to names through a table built from the member list
 * macro. Unknown numbers are reported at critical level.
 */
#include "persistent_data_entities/attachment/attachment_download_task_state.h"

namespace {
// One entry per macro row, so adding a row updates the enum and this table together.
constexpr qtaux::ClosedSetTable kAttachmentDownloadTaskStateMembers{
    {KESTRO_ATTACHMENT_DOWNLOAD_TASK_STATE_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace

AttachmentDownloadTaskState AttachmentDownloadTaskState::fromInt(int value)
{
    // An unknown number falls back to Active after logging.
    return AttachmentDownloadTaskState(static_cast<Value>(
        kAttachmentDownloadTaskStateMembers.fromInt(value, Active, "Unexpected value:", QTAUX_LOG_SITE)));
}

QString AttachmentDownloadTaskState::name() const
{
    return kAttachmentDownloadTaskStateMembers.name(int(m_value), "Unexpected m_value:", QTAUX_LOG_SITE);
}
