/*
 * Maps AttachmentState numbers to names through a table built from the member list macro. Unknown
 * numbers are logged at critical level.
 */
#include "persistent_data_entities/attachment/attachment_state.h"

namespace {
constexpr qtaux::ClosedSetTable kAttachmentStateMembers{{KESTRO_ATTACHMENT_STATE_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace

// An unknown number, such as 3, falls back to Initial after logging.
AttachmentState AttachmentState::fromInt(int value)
{
    return AttachmentState(static_cast<Value>(
        kAttachmentStateMembers.fromInt(value, Initial, "Unexpected intValue:", QTAUX_LOG_SITE)));
}

QString AttachmentState::name() const
{
    return kAttachmentStateMembers.name(int(m_value), "Unexpected m_value:", QTAUX_LOG_SITE);
}
