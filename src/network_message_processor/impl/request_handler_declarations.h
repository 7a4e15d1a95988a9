/*
 * Turns the rows of the pre-login and post-login handler lists into class declarations. Each row
 * is handed to a dispatcher macro, which pastes the row's Declaration column onto a suffix to
 * choose a per-kind macro. Table rows become a handler class here, and Header rows produce
 * nothing. The broadcast and unhandled lists are not expanded, so their rows declare nothing in
 * this header. All three helper macros are undefined at the end, so includers cannot reuse or
 * clash with them. The request headers above supply the classes that each generated base class
 * names as its template argument.
 */
#pragma once

// The handlers declared by their row of the handler table: a copy of the
// request and handle(), defined in impl/handlers/ under the snake_case name of
// the handler class. Include this instead of a header of such a handler.

#include "client_server_protocol/administration_and_options/delete_server_crash_reports_request.h"
#include "client_server_protocol/administration_and_options/directory_server_options_request.h"
#include "client_server_protocol/administration_and_options/force_user_to_change_its_password_request.h"
#include "client_server_protocol/administration_and_options/push_notification_options_request.h"
#include "client_server_protocol/administration_and_options/server_crash_reports_request.h"
#include "client_server_protocol/administration_and_options/server_health_request.h"
#include "client_server_protocol/administration_and_options/server_ssl_options_request.h"
#include "client_server_protocol/administration_and_options/set_directory_server_options_request.h"
#include "client_server_protocol/administration_and_options/set_push_notification_options_request.h"
#include "client_server_protocol/administration_and_options/set_server_ssl_options_request.h"
#include "client_server_protocol/administration_and_options/set_smtp_server_options_request.h"
#include "client_server_protocol/administration_and_options/set_user_self_registration_options_request.h"
#include "client_server_protocol/administration_and_options/smtp_server_options_request.h"
#include "client_server_protocol/administration_and_options/test_push_notification_request.h"
#include "client_server_protocol/administration_and_options/user_self_registration_options_request.h"
#include "client_server_protocol/attachment/append_attachment_chunk_request.h"
#include "client_server_protocol/attachment/attachment_file_info_request.h"
#include "client_server_protocol/attachment/attachment_thumbnail_request.h"
#include "client_server_protocol/attachment/attachments_request.h"
#include "client_server_protocol/attachment/delete_attachment_request.h"
#include "client_server_protocol/attachment/move_attachment_to_another_text_message_request.h"
#include "client_server_protocol/attachment/rename_attachment_request.h"
#include "client_server_protocol/attachment/set_attachment_file_checksum_request.h"
#include "client_server_protocol/attachment/set_attachment_thumbnail_request.h"
#include "client_server_protocol/attachment/update_attachment_state_request.h"
#include "client_server_protocol/media/accept_call_request.h"
#include "client_server_protocol/media/end_call_request.h"
#include "client_server_protocol/media/key_frame_for_screen_sharing_required_request.h"
#include "client_server_protocol/media/send_nudge_request.h"
#include "client_server_protocol/media/send_screen_video_frame_request.h"
#include "client_server_protocol/media/set_remote_control_enabled_request.h"
#include "client_server_protocol/media/set_user_intercom_summary_request.h"
#include "client_server_protocol/media/start_call_request.h"
#include "client_server_protocol/media/transmit_svc_video_frame_request.h"
#include "client_server_protocol/media/transmit_video_frame_request.h"
#include "client_server_protocol/media/user_intercom_summaries_request.h"
#include "client_server_protocol/permissions/basic_global_permissions_request.h"
#include "client_server_protocol/permissions/basic_private_room_permissions_request.h"
#include "client_server_protocol/permissions/basic_public_room_permissions_request.h"
#include "client_server_protocol/permissions/set_basic_global_permissions_request.h"
#include "client_server_protocol/permissions/set_basic_private_room_permissions_request.h"
#include "client_server_protocol/permissions/set_basic_public_room_permissions_request.h"
#include "client_server_protocol/permissions/set_personal_global_permissions_request.h"
#include "client_server_protocol/permissions/set_personal_room_permissions_request.h"
#include "client_server_protocol/permissions/set_specific_room_permissions_request.h"
#include "client_server_protocol/room/add_user_to_public_room_request.h"
#include "client_server_protocol/room/add_user_to_public_rooms_request.h"
#include "client_server_protocol/room/clear_chat_history_request.h"
#include "client_server_protocol/room/clone_public_room_request.h"
#include "client_server_protocol/room/create_private_room_request.h"
#include "client_server_protocol/room/create_public_room_request.h"
#include "client_server_protocol/room/delete_room_request.h"
#include "client_server_protocol/room/remove_user_from_public_room_request.h"
#include "client_server_protocol/room/rename_public_room_request.h"
#include "client_server_protocol/room/rooms_by_room_ids_request.h"
#include "client_server_protocol/room/set_auto_add_new_users_to_room_request.h"
#include "client_server_protocol/room/set_can_users_self_add_to_room_request.h"
#include "client_server_protocol/room/set_can_users_self_remove_from_room_request.h"
#include "client_server_protocol/room/set_public_room_moderator_request.h"
#include "client_server_protocol/room/set_room_archived_request.h"
#include "client_server_protocol/room/set_room_notifications_muted_request.h"
#include "client_server_protocol/room/set_room_pinned_request.h"
#include "client_server_protocol/session/delete_user_session_request.h"
#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/session/logout_request.h"
#include "client_server_protocol/session/ping_request.h"
#include "client_server_protocol/session/ping_scores_request.h"
#include "client_server_protocol/session/ping_times_request.h"
#include "client_server_protocol/session/presence_statuses_request.h"
#include "client_server_protocol/session/renew_web_api_access_token_request.h"
#include "client_server_protocol/session/set_idle_state_request.h"
#include "client_server_protocol/session/set_presence_status_request.h"
#include "client_server_protocol/session/set_push_notification_encryption_key_request.h"
#include "client_server_protocol/session/set_user_session_settings_request.h"
#include "client_server_protocol/session/set_voip_device_token_request.h"
#include "client_server_protocol/synchronisation/attachment_id_to_last_modified_request.h"
#include "client_server_protocol/synchronisation/attachment_pages_request.h"
#include "client_server_protocol/synchronisation/attachment_summary_checksums_request.h"
#include "client_server_protocol/synchronisation/text_message_id_to_last_modified_request.h"
#include "client_server_protocol/synchronisation/text_message_summary_checksums_request.h"
#include "client_server_protocol/text_message/broadcast_text_message_request.h"
#include "client_server_protocol/text_message/delete_text_message_request.h"
#include "client_server_protocol/text_message/set_text_messages_read_timestamps_request.h"
#include "client_server_protocol/user/check_email_address_verification_code_request.h"
#include "client_server_protocol/user/create_user_request.h"
#include "client_server_protocol/user/is_user_name_available_request.h"
#include "client_server_protocol/user/search_user_request.h"
#include "client_server_protocol/user/set_user_name_request.h"
#include "client_server_protocol/user/set_user_password_request.h"
#include "client_server_protocol/user/set_user_picture_request.h"
#include "client_server_protocol/user/set_user_profile_fields_request.h"
#include "client_server_protocol/user/set_user_status_request.h"
#include "client_server_protocol/user/user_picture_request.h"
#include "client_server_protocol/user/user_pictures_checksum_request.h"
#include "client_server_protocol/user/user_self_registration_request.h"
#include "client_server_protocol/user/user_self_registration_requirements_request.h"
#include "client_server_protocol/user/user_thumbnails_request.h"
#include "client_server_protocol/user/users_by_user_ids_request.h"
#include "network_message_processor/impl/request_handler_table.h"
#include "network_message_processor/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// For a Table row this defines Name##Handler on TypedRequestHandler of the same request class. The
// using-declaration inherits the base constructors, so the factory's new Name##Handler(request) is
// served by the base, and the only member to define is handle() in impl/handlers/. For example,
// X(PingRequest, Table, Unexpected) yields class PingRequestHandler : public
// TypedRequestHandler<client_server_protocol::PingRequest> with a single handle() override. A
// second row of the same name in these two lists would define the class twice and fail to compile.
#define NETWORK_MESSAGE_PROCESSOR_DECLARE_Table(Name)                                   \
    class Name##Handler : public TypedRequestHandler<client_server_protocol::Name>      \
    {                                                                                   \
    public:                                                                             \
        using TypedRequestHandler::TypedRequestHandler;                                 \
                                                                                        \
        client_server_protocol::Response *handle() override;                            \
    };
// Header rows expand to nothing because their class is written by hand in its own header. No _None
// variant exists here, so a row of kind None in the pre-login or post-login list would leave an
// unexpanded macro call at namespace scope and not compile. That is why None rows live only in the
// unhandled list.
#define NETWORK_MESSAGE_PROCESSOR_DECLARE_Header(Name)
// The Rule column is accepted and dropped, since declarations do not depend on permissions. A rule
// such as Watch(ModeratePublicRoomPermissionWatcher, request.roomId()) still reaches this macro as
// one argument because its commas sit inside parentheses. As a traced example, X(LoginRequest,
// Header, Unexpected) becomes NETWORK_MESSAGE_PROCESSOR_DECLARE_Header(LoginRequest), which
// expands to nothing. X(SetUserNameRequest, Table, AdminOnly) becomes
// NETWORK_MESSAGE_PROCESSOR_DECLARE_Table(SetUserNameRequest) and so a class.
#define NETWORK_MESSAGE_PROCESSOR_DECLARE(Name, Declaration, Rule) NETWORK_MESSAGE_PROCESSOR_DECLARE_##Declaration(Name)

// Both lists are expanded inside the namespace, so the generated classes sit beside the
// handwritten ones that the factories construct.
NETWORK_MESSAGE_PROCESSOR_PRE_LOGIN_HANDLERS(NETWORK_MESSAGE_PROCESSOR_DECLARE)
NETWORK_MESSAGE_PROCESSOR_POST_LOGIN_HANDLERS(NETWORK_MESSAGE_PROCESSOR_DECLARE)

#undef NETWORK_MESSAGE_PROCESSOR_DECLARE
#undef NETWORK_MESSAGE_PROCESSOR_DECLARE_Header
#undef NETWORK_MESSAGE_PROCESSOR_DECLARE_Table

} // namespace network_message_processor_impl
