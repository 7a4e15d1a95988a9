/*
 * Declares handler classes from the two handler tables by expanding each table row through
 * NETWORK_MESSAGE_PROCESSOR_DECLARE. That macro picks an expansion by pasting the row's
 * declaration kind onto a macro name. A Table row gets a class here, derived from
 * TypedRequestHandler of the same-named protocol request, with handle() to be defined elsewhere. A
 * Header row declares nothing. The request headers above are needed because each generated class
 * names its protocol type. The helper macros are undefined at the end so they do not reach files
 * that include this one.
 */
#pragma once

// The handlers declared by their row of the handler table: a copy of the
// request and handle(), defined in impl/handlers/ under the snake_case name of
// the handler class. Include this instead of a header of such a handler.

#include "client_server_protocol/src/accept_call_request.h"
#include "client_server_protocol/src/add_user_to_public_room_request.h"
#include "client_server_protocol/src/add_user_to_public_rooms_request.h"
#include "client_server_protocol/src/append_attachment_chunk_request.h"
#include "client_server_protocol/src/attachment_file_info_request.h"
#include "client_server_protocol/src/attachment_id_to_last_modified_request.h"
#include "client_server_protocol/src/attachment_pages_request.h"
#include "client_server_protocol/src/attachment_summary_checksums_request.h"
#include "client_server_protocol/src/attachment_thumbnail_request.h"
#include "client_server_protocol/src/attachments_request.h"
#include "client_server_protocol/src/basic_global_permissions_request.h"
#include "client_server_protocol/src/basic_private_room_permissions_request.h"
#include "client_server_protocol/src/basic_public_room_permissions_request.h"
#include "client_server_protocol/src/broadcast_text_message_request.h"
#include "client_server_protocol/src/check_email_address_verification_code_request.h"
#include "client_server_protocol/src/clear_chat_history_request.h"
#include "client_server_protocol/src/clone_public_room_request.h"
#include "client_server_protocol/src/create_private_room_request.h"
#include "client_server_protocol/src/create_public_room_request.h"
#include "client_server_protocol/src/create_user_request.h"
#include "client_server_protocol/src/delete_attachment_request.h"
#include "client_server_protocol/src/delete_room_request.h"
#include "client_server_protocol/src/delete_server_crash_reports_request.h"
#include "client_server_protocol/src/delete_text_message_request.h"
#include "client_server_protocol/src/delete_user_session_request.h"
#include "client_server_protocol/src/directory_server_options_request.h"
#include "client_server_protocol/src/end_call_request.h"
#include "client_server_protocol/src/force_user_to_change_its_password_request.h"
#include "client_server_protocol/src/handshake_request.h"
#include "client_server_protocol/src/is_user_name_available_request.h"
#include "client_server_protocol/src/key_frame_for_screen_sharing_required_request.h"
#include "client_server_protocol/src/logout_request.h"
#include "client_server_protocol/src/move_attachment_to_another_text_message_request.h"
#include "client_server_protocol/src/ping_request.h"
#include "client_server_protocol/src/ping_scores_request.h"
#include "client_server_protocol/src/ping_times_request.h"
#include "client_server_protocol/src/presence_statuses_request.h"
#include "client_server_protocol/src/push_notification_options_request.h"
#include "client_server_protocol/src/remove_user_from_public_room_request.h"
#include "client_server_protocol/src/rename_attachment_request.h"
#include "client_server_protocol/src/rename_public_room_request.h"
#include "client_server_protocol/src/renew_web_api_access_token_request.h"
#include "client_server_protocol/src/rooms_by_room_ids_request.h"
#include "client_server_protocol/src/search_user_request.h"
#include "client_server_protocol/src/send_nudge_request.h"
#include "client_server_protocol/src/send_screen_video_frame_request.h"
#include "client_server_protocol/src/server_crash_reports_request.h"
#include "client_server_protocol/src/server_health_request.h"
#include "client_server_protocol/src/server_ssl_options_request.h"
#include "client_server_protocol/src/set_attachment_file_checksum_request.h"
#include "client_server_protocol/src/set_attachment_thumbnail_request.h"
#include "client_server_protocol/src/set_auto_add_new_users_to_room_request.h"
#include "client_server_protocol/src/set_basic_global_permissions_request.h"
#include "client_server_protocol/src/set_basic_private_room_permissions_request.h"
#include "client_server_protocol/src/set_basic_public_room_permissions_request.h"
#include "client_server_protocol/src/set_can_users_self_add_to_room_request.h"
#include "client_server_protocol/src/set_can_users_self_remove_from_room_request.h"
#include "client_server_protocol/src/set_directory_server_options_request.h"
#include "client_server_protocol/src/set_idle_state_request.h"
#include "client_server_protocol/src/set_personal_global_permissions_request.h"
#include "client_server_protocol/src/set_personal_room_permissions_request.h"
#include "client_server_protocol/src/set_presence_status_request.h"
#include "client_server_protocol/src/set_public_room_moderator_request.h"
#include "client_server_protocol/src/set_push_notification_encryption_key_request.h"
#include "client_server_protocol/src/set_push_notification_options_request.h"
#include "client_server_protocol/src/set_remote_control_enabled_request.h"
#include "client_server_protocol/src/set_room_archived_request.h"
#include "client_server_protocol/src/set_room_notifications_muted_request.h"
#include "client_server_protocol/src/set_room_pinned_request.h"
#include "client_server_protocol/src/set_server_ssl_options_request.h"
#include "client_server_protocol/src/set_smtp_server_options_request.h"
#include "client_server_protocol/src/set_specific_room_permissions_request.h"
#include "client_server_protocol/src/set_text_messages_read_timestamps_request.h"
#include "client_server_protocol/src/set_user_intercom_summary_request.h"
#include "client_server_protocol/src/set_user_name_request.h"
#include "client_server_protocol/src/set_user_password_request.h"
#include "client_server_protocol/src/set_user_picture_request.h"
#include "client_server_protocol/src/set_user_profile_fields_request.h"
#include "client_server_protocol/src/set_user_self_registration_options_request.h"
#include "client_server_protocol/src/set_user_session_settings_request.h"
#include "client_server_protocol/src/set_user_status_request.h"
#include "client_server_protocol/src/set_voip_device_token_request.h"
#include "client_server_protocol/src/smtp_server_options_request.h"
#include "client_server_protocol/src/start_call_request.h"
#include "client_server_protocol/src/test_push_notification_request.h"
#include "client_server_protocol/src/text_message_id_to_last_modified_request.h"
#include "client_server_protocol/src/text_message_summary_checksums_request.h"
#include "client_server_protocol/src/transmit_svc_video_frame_request.h"
#include "client_server_protocol/src/transmit_video_frame_request.h"
#include "client_server_protocol/src/update_attachment_state_request.h"
#include "client_server_protocol/src/user_intercom_summaries_request.h"
#include "client_server_protocol/src/user_picture_request.h"
#include "client_server_protocol/src/user_pictures_checksum_request.h"
#include "client_server_protocol/src/user_self_registration_options_request.h"
#include "client_server_protocol/src/user_self_registration_request.h"
#include "client_server_protocol/src/user_self_registration_requirements_request.h"
#include "client_server_protocol/src/user_thumbnails_request.h"
#include "client_server_protocol/src/users_by_user_ids_request.h"
#include "network_message_processor/src/impl/request_handler_table.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Name is the protocol request class, and Name##Handler pastes, for example, PingRequest into
// PingRequestHandler. The inherited constructors make the class constructible exactly as its
// TypedRequestHandler base. Only handle() is declared, so its definition must exist somewhere or
// linking fails.
#define NETWORK_MESSAGE_PROCESSOR_DECLARE_Table(Name)                                   \
    class Name##Handler : public TypedRequestHandler<client_server_protocol::Name>      \
    {                                                                                   \
    public:                                                                             \
        using TypedRequestHandler::TypedRequestHandler;                                 \
                                                                                        \
        client_server_protocol::Response *handle() override;                            \
    };
// A Header row expands to nothing and leaves the class to be declared elsewhere. Declaring it here
// as well would define the same class twice wherever both declarations were seen.
#define NETWORK_MESSAGE_PROCESSOR_DECLARE_Header(Name)
// The Declaration column is pasted onto NETWORK_MESSAGE_PROCESSOR_DECLARE_, so it must be exactly
// Table or Header. Any other word names no macro, and the row is left as a call of that name,
// which fails to compile. The Rule column is ignored here.
#define NETWORK_MESSAGE_PROCESSOR_DECLARE(Name, Declaration, Rule) NETWORK_MESSAGE_PROCESSOR_DECLARE_##Declaration(Name)

// Both tables are expanded the same way, so whether a row is pre-login or post-login does not
// change the class declared for it.
NETWORK_MESSAGE_PROCESSOR_PRE_LOGIN_HANDLERS(NETWORK_MESSAGE_PROCESSOR_DECLARE)
NETWORK_MESSAGE_PROCESSOR_POST_LOGIN_HANDLERS(NETWORK_MESSAGE_PROCESSOR_DECLARE)

#undef NETWORK_MESSAGE_PROCESSOR_DECLARE
#undef NETWORK_MESSAGE_PROCESSOR_DECLARE_Header
#undef NETWORK_MESSAGE_PROCESSOR_DECLARE_Table

} // namespace network_message_processor_impl
