/*
 * Decides permissions by expanding the handler table's row macro
 * NETWORK_MESSAGE_PROCESSOR_MESSAGES with PERMISSION_CHECKER_CASE. Each row becomes one switch
 * case that casts the message to its class and evaluates the rule token pasted onto
 * PERMISSION_CHECKER_. The rule macros refer to the locals request, userId, engine and message, so
 * they expand correctly only inside checkPermission. Types without a row reach the default branch,
 * which gives the same denial as the Unexpected rule. Every macro is undefined after use so none
 * leaks into other code.
 */
#include "network_message_processor/permission_checker.h"

#include "client_server_protocol/core/network_message.h"
#include "network_message_processor/impl/request_handler_table.h"
#include "network_message_processor/impl/request_handler_table_classes.h"
#include "network_message_processor/impl/watched_permission.h"
#include "permission_watchers/administration/admin_action_permission_watcher.h"
#include "permission_watchers/administration/can_renew_web_api_access_token_permission_watcher.h"
#include "permission_watchers/administration/search_user_permission_watcher.h"
#include "permission_watchers/administration/set_user_password_permission_watcher.h"
#include "permission_watchers/administration/set_user_status_permission_watcher.h"
#include "permission_watchers/administration/update_user_profile_permission_watcher.h"
#include "permission_watchers/attachments/download_attachment_permission_watcher.h"
#include "permission_watchers/attachments/move_attachment_to_another_text_message_permission_watcher.h"
#include "permission_watchers/attachments/rename_or_delete_attachment_permission_watcher.h"
#include "permission_watchers/attachments/upload_attachment_permission_watcher.h"
#include "permission_watchers/calls_and_intercom/can_call_permission_watcher.h"
#include "permission_watchers/calls_and_intercom/can_send_nudge_permission_watcher.h"
#include "permission_watchers/calls_and_intercom/share_screen_permission_watcher.h"
#include "permission_watchers/room_content/create_text_message_permission_watcher.h"
#include "permission_watchers/room_content/delete_text_message_permission_watcher.h"
#include "permission_watchers/room_content/moderate_public_room_permission_watcher.h"
#include "permission_watchers/room_content/read_room_content_permission_watcher.h"
#include "permission_watchers/room_content/set_issue_property_permission_watcher.h"
#include "permission_watchers/room_content/set_public_room_moderator_permission_watcher.h"
#include "permission_watchers/room_content/update_text_message_permission_watcher.h"
#include "permission_watchers/room_creation/clone_public_room_permission_watcher.h"
#include "permission_watchers/room_creation/create_private_room_permission_watcher.h"
#include "permission_watchers/room_creation/create_public_room_permission_watcher.h"
#include "permission_watchers/room_membership/add_user_to_public_room_permission_watcher.h"
#include "permission_watchers/room_membership/add_user_to_public_rooms_permission_watcher.h"
#include "permission_watchers/room_membership/delete_room_permission_watcher.h"
#include "permission_watchers/room_membership/remove_user_from_public_room_permission_watcher.h"
#include "permission_watchers/room_membership/set_room_pinned_or_archived_or_muted_permission_watcher.h"
#include "persistent_data_entities/user/user_status.h"

#include <QtCore/QDebug>

namespace network_message_processor_impl {

namespace {

// Responses, events, pre-login requests and unknown types. Only the log-safe
// text is used: the reason is logged by the caller as well.
Permission permissionCheckerUnexpected(const client_server_protocol::NetworkMessage &message)
{
    // toLogString feeds both the log line and the reason, so both carry the same log-safe text.
    const QString text = QStringLiteral("Unexpected NetworkMessage: ") + message.toLogString();
    qWarning().noquote() << text;
    return Permission(false, QStringLiteral("PermissionManager: ") + text);
}

} // namespace

PermissionChecker::PermissionChecker(qint64 userId, Engine *engine)
    : m_userId(userId)
    , m_engine(engine)
{
}

// One case per row of the handler table, its rule spelled out below.
#define PERMISSION_CHECKER_Granted Permission(true)
// Only the requester and the engine are passed, so the decision cannot depend on the message's
// fields.
#define PERMISSION_CHECKER_AdminOnly watchedPermission<AdminActionPermissionWatcher>(userId, engine)
// The message fields come first, and __VA_OPT__ inserts the comma only when there are fields.
// Watch(SomeWatcher) therefore expands to watchedPermission<SomeWatcher>(userId, engine), and
// watchedPermission adds the trailing nullptr.
#define PERMISSION_CHECKER_Watch(Watcher, ...) watchedPermission<Watcher>(__VA_ARGS__ __VA_OPT__(, ) userId, engine)
// The named function gets the already-cast request, so it can read that class's fields directly.
#define PERMISSION_CHECKER_Check(function) function(request, userId, engine)
// Lets a table row deny on purpose with the same logged reason as an unknown type.
#define PERMISSION_CHECKER_Unexpected permissionCheckerUnexpected(message)
// The type id names exactly one class.
#define PERMISSION_CHECKER_CASE(Name, Declaration, Rule)                                                      \
    case client_server_protocol::NetworkMessageType::Name: {                                                  \
        [[maybe_unused]] const auto &request = static_cast<const client_server_protocol::Name &>(message);     \
        return PERMISSION_CHECKER_##Rule;                                                                     \
    }

Permission PermissionChecker::checkPermission(const client_server_protocol::NetworkMessage &message) const
{
    // Copied into locals with the names the rule macros use. They are maybe_unused because rows
    // with the Granted or Unexpected rule never use them.
    [[maybe_unused]] const qint64 userId = m_userId;
    [[maybe_unused]] Engine *const engine = m_engine;

    // Each case returns, so control never falls from one row into the next.
    switch (message.type().value()) {
        NETWORK_MESSAGE_PROCESSOR_MESSAGES(PERMISSION_CHECKER_CASE)
    default:
        return permissionCheckerUnexpected(message);
    }
}

#undef PERMISSION_CHECKER_CASE
#undef PERMISSION_CHECKER_Unexpected
#undef PERMISSION_CHECKER_Check
#undef PERMISSION_CHECKER_Watch
#undef PERMISSION_CHECKER_AdminOnly
#undef PERMISSION_CHECKER_Granted

} // namespace network_message_processor_impl
