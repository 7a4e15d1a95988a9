/*
 * Turns a decoded request into a handler object. The two handler tables are expanded twice: once
 * into constexpr arrays of message types, which a static_assert proves disjoint, and once into two
 * switch statements keyed by the request's type. The pre-login factory consults only the pre-login
 * switch and binds the handler with no user (-1) and an empty session id. The post-login factory
 * consults only the post-login switch and binds the given user and session. Both return null when
 * the chosen table lacks the type, so a request sent in the wrong phase gets no handler.
 */
#include "network_message_processor/src/impl/request_handler_factories.h"

#include "client_server_protocol/src/network_message_type.h"
#include "client_server_protocol/src/request.h"
#include "network_message_processor/src/impl/handlers/delete_user_session_request_handler.h"
#include "network_message_processor/src/impl/handlers/user_self_registration_requirements_request_handler.h"
#include "network_message_processor/src/impl/handlers/is_user_name_available_request_handler.h"
#include "network_message_processor/src/impl/handlers/send_email_address_verification_code_request_handler.h"
#include "network_message_processor/src/impl/handlers/check_email_address_verification_code_request_handler.h"
#include "network_message_processor/src/impl/handlers/user_self_registration_request_handler.h"
#include "network_message_processor/src/impl/handlers/directory_server_options_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_directory_server_options_request_handler.h"
#include "network_message_processor/src/impl/handlers/basic_global_permissions_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_basic_global_permissions_request_handler.h"
#include "network_message_processor/src/impl/handlers/basic_public_room_permissions_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_basic_public_room_permissions_request_handler.h"
#include "network_message_processor/src/impl/handlers/basic_private_room_permissions_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_basic_private_room_permissions_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_specific_room_permissions_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_personal_global_permissions_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_personal_room_permissions_request_handler.h"
#include "network_message_processor/src/impl/handlers/create_attachment_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_attachment_file_checksum_request_handler.h"
#include "network_message_processor/src/impl/handlers/attachment_file_info_request_handler.h"
#include "network_message_processor/src/impl/handlers/append_attachment_chunk_request_handler.h"
#include "network_message_processor/src/impl/handlers/attachment_chunk_request_handler.h"
#include "network_message_processor/src/impl/handlers/update_attachment_state_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_attachment_thumbnail_request_handler.h"
#include "network_message_processor/src/impl/handlers/attachment_thumbnail_request_handler.h"
#include "network_message_processor/src/impl/handlers/rename_attachment_request_handler.h"
#include "network_message_processor/src/impl/handlers/delete_attachment_request_handler.h"
#include "network_message_processor/src/impl/handlers/move_attachment_to_another_text_message_request_handler.h"
#include "network_message_processor/src/impl/handlers/attachments_request_handler.h"
#include "network_message_processor/src/impl/handlers/attachment_id_to_last_modified_request_handler.h"
#include "network_message_processor/src/impl/handlers/attachment_pages_request_handler.h"
#include "network_message_processor/src/impl/handlers/attachment_summary_checksums_request_handler.h"
#include "network_message_processor/src/impl/handlers/start_call_request_handler.h"
#include "network_message_processor/src/impl/handlers/end_call_request_handler.h"
#include "network_message_processor/src/impl/handlers/accept_call_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_user_intercom_summary_request_handler.h"
#include "network_message_processor/src/impl/handlers/user_intercom_summaries_request_handler.h"
#include "network_message_processor/src/impl/handlers/ping_times_request_handler.h"
#include "network_message_processor/src/impl/handlers/ping_scores_request_handler.h"
#include "network_message_processor/src/impl/handlers/send_nudge_request_handler.h"
#include "network_message_processor/src/impl/handlers/text_messages_request_handler.h"
#include "network_message_processor/src/impl/handlers/latest_text_messages_in_room_request_handler.h"
#include "network_message_processor/src/impl/handlers/text_messages_in_room_request_handler.h"
#include "network_message_processor/src/impl/handlers/text_message_pages_request_handler.h"
#include "network_message_processor/src/impl/handlers/users_to_rooms_chart_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_room_pinned_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_room_archived_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_room_notifications_muted_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_public_room_moderator_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_auto_add_new_users_to_room_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_can_users_self_add_to_room_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_can_users_self_remove_from_room_request_handler.h"
#include "network_message_processor/src/impl/handlers/create_public_room_request_handler.h"
#include "network_message_processor/src/impl/handlers/create_private_room_request_handler.h"
#include "network_message_processor/src/impl/handlers/clone_public_room_request_handler.h"
#include "network_message_processor/src/impl/handlers/rename_public_room_request_handler.h"
#include "network_message_processor/src/impl/handlers/delete_room_request_handler.h"
#include "network_message_processor/src/impl/handlers/add_user_to_public_room_request_handler.h"
#include "network_message_processor/src/impl/handlers/add_user_to_public_rooms_request_handler.h"
#include "network_message_processor/src/impl/handlers/remove_user_from_public_room_request_handler.h"
#include "network_message_processor/src/impl/handlers/clear_chat_history_request_handler.h"
#include "network_message_processor/src/impl/handlers/rooms_by_room_ids_request_handler.h"
#include "network_message_processor/src/impl/handlers/text_message_summary_checksums_request_handler.h"
#include "network_message_processor/src/impl/handlers/text_message_id_to_last_modified_request_handler.h"
#include "network_message_processor/src/impl/handlers/create_text_message_request_handler.h"
#include "network_message_processor/src/impl/handlers/update_text_message_request_handler.h"
#include "network_message_processor/src/impl/handlers/delete_text_message_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_text_messages_read_timestamps_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_issue_assignees_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_text_message_user_reaction_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_text_message_type_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_text_message_priority_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_issue_type_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_issue_status_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_meeting_date_time_duration_request_handler.h"
#include "network_message_processor/src/impl/handlers/broadcast_text_message_request_handler.h"
#include "network_message_processor/src/impl/handlers/handshake_request_handler.h"
#include "network_message_processor/src/impl/handlers/init_connection_request_handler.h"
#include "network_message_processor/src/impl/handlers/login_request_handler.h"
#include "network_message_processor/src/impl/handlers/logout_request_handler.h"
#include "network_message_processor/src/impl/handlers/ping_request_handler.h"
#include "network_message_processor/src/impl/handlers/presence_statuses_request_handler.h"
#include "network_message_processor/src/impl/handlers/renew_web_api_access_token_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_idle_state_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_presence_status_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_push_notification_encryption_key_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_user_session_settings_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_voip_device_token_request_handler.h"
#include "network_message_processor/src/impl/handlers/user_session_infos_request_handler.h"
#include "network_message_processor/src/impl/handlers/create_user_request_handler.h"
#include "network_message_processor/src/impl/handlers/users_by_user_ids_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_user_name_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_user_password_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_user_profile_fields_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_user_admin_role_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_user_status_request_handler.h"
#include "network_message_processor/src/impl/handlers/search_user_request_handler.h"
#include "network_message_processor/src/impl/handlers/force_user_to_change_its_password_request_handler.h"
#include "network_message_processor/src/impl/handlers/import_users_request_handler.h"
#include "network_message_processor/src/impl/handlers/user_pictures_checksum_request_handler.h"
#include "network_message_processor/src/impl/handlers/user_picture_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_user_picture_request_handler.h"
#include "network_message_processor/src/impl/handlers/user_thumbnails_request_handler.h"
#include "network_message_processor/src/impl/handlers/user_self_registration_options_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_user_self_registration_options_request_handler.h"
#include "network_message_processor/src/impl/handlers/smtp_server_options_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_smtp_server_options_request_handler.h"
#include "network_message_processor/src/impl/handlers/push_notification_options_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_push_notification_options_request_handler.h"
#include "network_message_processor/src/impl/handlers/server_ssl_options_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_server_ssl_options_request_handler.h"
#include "network_message_processor/src/impl/handlers/server_health_request_handler.h"
#include "network_message_processor/src/impl/handlers/simulate_server_crash_request_handler.h"
#include "network_message_processor/src/impl/handlers/server_crash_reports_request_handler.h"
#include "network_message_processor/src/impl/handlers/delete_server_crash_reports_request_handler.h"
#include "network_message_processor/src/impl/handlers/test_push_notification_request_handler.h"
#include "network_message_processor/src/impl/handlers/send_test_email_request_handler.h"
#include "network_message_processor/src/impl/handlers/transmit_svc_video_frame_request_handler.h"
#include "network_message_processor/src/impl/handlers/transmit_video_frame_request_handler.h"
#include "network_message_processor/src/impl/handlers/send_screen_video_frame_request_handler.h"
#include "network_message_processor/src/impl/handlers/key_frame_for_screen_sharing_required_request_handler.h"
#include "network_message_processor/src/impl/handlers/set_remote_control_enabled_request_handler.h"
#include "network_message_processor/src/impl/request_handler_table.h"

#include <array>

namespace network_message_processor_impl {

namespace {

// Turns a table row into its NetworkMessageType enumerator followed by a comma. A whole table thus
// becomes a brace list, where the trailing comma after the last row is allowed.
#define NETWORK_MESSAGE_PROCESSOR_HANDLER_TYPE_ID(Name) client_server_protocol::NetworkMessageType::Name,
// Class template argument deduction takes the element type and count from the list, so a new table
// row grows the array with no edit here. A table with no rows would leave nothing to deduce and
// fail to compile.
constexpr std::array kRequestHandlerFactoriesPreLoginTypes{
    NETWORK_MESSAGE_PROCESSOR_PRE_LOGIN_HANDLERS(NETWORK_MESSAGE_PROCESSOR_HANDLER_TYPE_ID)};
// Built from the post-login table the same way, so the two arrays list exactly the types the two
// switches below handle.
constexpr std::array kRequestHandlerFactoriesPostLoginTypes{
    NETWORK_MESSAGE_PROCESSOR_POST_LOGIN_HANDLERS(NETWORK_MESSAGE_PROCESSOR_HANDLER_TYPE_ID)};
#undef NETWORK_MESSAGE_PROCESSOR_HANDLER_TYPE_ID

// A request type has at most one handler: the two tables do not overlap.
constexpr bool requestHandlerFactoriesTablesAreDisjoint()
{
    // The loop compares every pair, so its cost grows with the product of the table sizes. It is
    // paid only at compile time, because the function is used only in the static_assert below.
    for (const auto preLoginType : kRequestHandlerFactoriesPreLoginTypes) {
        for (const auto postLoginType : kRequestHandlerFactoriesPostLoginTypes) {
            if (preLoginType == postLoginType) {
                // A single shared type is enough to fail the whole check.
                return false;
            }
        }
    }
    return true;
}
// A type listed twice within one table already fails to compile as a duplicate case label in its
// switch. A type listed in both tables would go unnoticed by the separate switches. This assert
// catches that case, so each type is handled in exactly one phase.
static_assert(requestHandlerFactoriesTablesAreDisjoint(), "a request type is in both handler tables");

// The type id alone selects the class, so the request is of that type's class.
RequestHandler *newRequestHandlerFromTable(const client_server_protocol::Request &request, bool isPreLogin)
{
// Each row becomes a case that returns a new handler of the pasted class name, built from the
// request. A row whose handler class does not exist under that name fails to compile here.
#define NETWORK_MESSAGE_PROCESSOR_HANDLER_CASE(Name)   \
    case client_server_protocol::NetworkMessageType::Name: \
        return new Name##Handler(request);
    // Every path inside this branch returns, so the post-login switch below is reached only when
    // isPreLogin is false.
    if (isPreLogin) {
        switch (request.type().value()) {
            NETWORK_MESSAGE_PROCESSOR_PRE_LOGIN_HANDLERS(NETWORK_MESSAGE_PROCESSOR_HANDLER_CASE)
        default:
            // Any type outside the pre-login table, including every post-login type, yields null
            // here rather than falling through to the post-login switch.
            return nullptr;
        }
    }
    // Reached only after login. Because the tables are disjoint, none of these cases is a
    // pre-login type.
    switch (request.type().value()) {
        NETWORK_MESSAGE_PROCESSOR_POST_LOGIN_HANDLERS(NETWORK_MESSAGE_PROCESSOR_HANDLER_CASE)
    default:
        // A pre-login type such as a handshake sent after login, or an unknown type, yields null
        // here.
        return nullptr;
    }
#undef NETWORK_MESSAGE_PROCESSOR_HANDLER_CASE
}

} // namespace

// Returns null for a type outside the pre-login table, leaving the reply for that case to the
// caller. Otherwise it returns a newly allocated handler that is already bound to its context.
RequestHandler *createPreLoginRequestHandler(const client_server_protocol::Request &request, KestroServer *server,
                                             const QByteArray &connectionId)
{
    // Table lookup happens before any binding, so an unknown type never touches the server or the
    // connection.
    RequestHandler *handler = newRequestHandlerFromTable(request, true);
    if (handler) {
        // Before login there is no user or session, so the handler gets user id -1 and an empty
        // session id, alongside the server and the connection it answers on.
        handler->init(-1, server, connectionId, QByteArray());
    }
    // The result may be null, and callers must check it before use.
    return handler;
}

// Builds a handler the same way as the pre-login factory, but from the post-login table, and binds
// it to the logged-in user and session.
RequestHandler *createPostLoginRequestHandler(const client_server_protocol::Request &request, qint64 userId,
                                              const QByteArray &userSessionId, KestroServer *server,
                                              const QByteArray &connectionId)
{
    // Only post-login types yield a handler here, so a request allowed only before login is
    // refused once a session exists.
    RequestHandler *handler = newRequestHandlerFromTable(request, false);
    if (handler) {
        // The ids are passed on unchecked. Whatever user and session the caller supplies become
        // the handler's identity for permission checks and replies.
        handler->init(userId, server, connectionId, userSessionId);
    }
    // The result may be null, as in the pre-login factory.
    return handler;
}

} // namespace network_message_processor_impl
