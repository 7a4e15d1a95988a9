#pragma once

// Every message type a client may send, one row each:
//     X(MessageClass, Declaration, Rule)
// The row names the message class of client_server_protocol, its handler
// network_message_processor_impl::<MessageClass>Handler and what a logged-in
// user needs to send it. The factories, the broadcast dispatch, the handler
// declarations and the permission checker are made from these rows; a type
// that is in no row is refused as unexpected.
//
// Declaration, where the handler class is declared:
//   Table   in request_handler_declarations.h, from its row: a
//           TypedRequestHandler of the class that overrides handle() alone
//   Header  in its own header in impl/handlers/, under the snake_case name of
//           the handler class
//   None    there is no handler
//
// Rule, the permission of a logged-in user:
//   Granted          every logged-in session; the handler checks what it must
//   AdminOnly        administrators
//   Watch(Watcher, subject...)
//                    the decision of the permission watcher built from the
//                    subject (expressions of `request`, the message as its
//                    class), the requester's user id and the engine
//   Check(function)  a static Permission function(const MessageClass &request,
//                    qint64 userId, Engine *engine) that decides in more
//                    than one step
//   Unexpected       no message of a logged-in session: refused like a type
//                    in no row
//
// A missing column or an unknown kind does not compile, nor does a handler
// row whose handler class is not declared; a type in two rows, or a request,
// command or broadcast of the protocol in no row, fails a static check.

// Allowed before login; their handlers run with user id -1 and no session.
#define NETWORK_MESSAGE_PROCESSOR_PRE_LOGIN_HANDLERS(X) \
    X(HandshakeRequest, Table, Unexpected) \
    X(PingRequest, Table, Unexpected) \
    X(LoginRequest, Header, Unexpected) \
    X(InitConnectionRequest, Header, Unexpected) \
    X(UserSelfRegistrationRequirementsRequest, Table, Unexpected) \
    X(IsUserNameAvailableRequest, Table, Granted) \
    X(SendEmailAddressVerificationCodeRequest, Header, Unexpected) \
    X(CheckEmailAddressVerificationCodeRequest, Table, Unexpected) \
    X(UserSelfRegistrationRequest, Table, Unexpected)

// For a logged-in session whose request passed the permission check.
#define NETWORK_MESSAGE_PROCESSOR_POST_LOGIN_HANDLERS(X) \
    X(SetUserSessionSettingsRequest, Table, Granted) \
    X(BasicGlobalPermissionsRequest, Table, Granted) \
    X(SetBasicGlobalPermissionsRequest, Table, AdminOnly) \
    X(BasicPublicRoomPermissionsRequest, Table, Granted) \
    X(SetBasicPublicRoomPermissionsRequest, Table, AdminOnly) \
    X(BasicPrivateRoomPermissionsRequest, Table, Granted) \
    X(SetBasicPrivateRoomPermissionsRequest, Table, AdminOnly) \
    X(SetSpecificRoomPermissionsRequest, Table, Watch(ModeratePublicRoomPermissionWatcher, request.roomId())) \
    X(SetPersonalGlobalPermissionsRequest, Table, AdminOnly) \
    X(SetPersonalRoomPermissionsRequest, Table, Watch(ModeratePublicRoomPermissionWatcher, request.roomId())) \
    X(TestPushNotificationRequest, Table, AdminOnly) \
    X(SendTestEmailRequest, Header, AdminOnly) \
    X(ServerHealthRequest, Table, AdminOnly) \
    X(SimulateServerCrashRequest, Header, AdminOnly) \
    X(ServerCrashReportsRequest, Table, AdminOnly) \
    X(DeleteServerCrashReportsRequest, Table, AdminOnly) \
    X(UserSelfRegistrationOptionsRequest, Table, AdminOnly) \
    X(SetUserSelfRegistrationOptionsRequest, Table, AdminOnly) \
    X(DirectoryServerOptionsRequest, Table, AdminOnly) \
    X(SetDirectoryServerOptionsRequest, Table, AdminOnly) \
    X(SmtpServerOptionsRequest, Table, AdminOnly) \
    X(SetSmtpServerOptionsRequest, Table, AdminOnly) \
    X(PushNotificationOptionsRequest, Table, AdminOnly) \
    X(SetPushNotificationOptionsRequest, Table, AdminOnly) \
    X(ServerSslOptionsRequest, Table, AdminOnly) \
    X(SetServerSslOptionsRequest, Table, AdminOnly) \
    X(CreateAttachmentRequest, Header, Check(CreateAttachmentRequestHandler::checkPermission)) \
    X(SetAttachmentFileChecksumRequest, Table, Watch(UploadAttachmentPermissionWatcher, request.attachmentId())) \
    X(AttachmentFileInfoRequest, Table, Watch(DownloadAttachmentPermissionWatcher, request.attachmentId())) \
    X(AppendAttachmentChunkRequest, Table, Watch(UploadAttachmentPermissionWatcher, request.attachmentId())) \
    X(AttachmentChunkRequest, Header, Watch(DownloadAttachmentPermissionWatcher, request.attachmentId())) \
    X(UpdateAttachmentStateRequest, Table, Watch(UploadAttachmentPermissionWatcher, request.attachmentId())) \
    X(SetAttachmentThumbnailRequest, Table, Watch(UploadAttachmentPermissionWatcher, request.attachmentId())) \
    X(AttachmentThumbnailRequest, Table, Watch(DownloadAttachmentPermissionWatcher, request.attachmentId())) \
    X(RenameAttachmentRequest, Table, Watch(RenameOrDeleteAttachmentPermissionWatcher, request.attachmentId())) \
    X(DeleteAttachmentRequest, Table, Watch(RenameOrDeleteAttachmentPermissionWatcher, request.attachmentId())) \
    X(MoveAttachmentToAnotherTextMessageRequest, Table, \
      Watch(MoveAttachmentToAnotherTextMessagePermissionWatcher, request.attachmentIdToBeMoved(), \
            request.textMessageIdToMoveInto())) \
    X(AttachmentsRequest, Table, Watch(DownloadAttachmentPermissionWatcher, request.attachmentIds().values())) \
    X(AttachmentIdToLastModifiedRequest, Table, Watch(ReadRoomContentPermissionWatcher, request.roomId())) \
    X(AttachmentPagesRequest, Table, Watch(ReadRoomContentPermissionWatcher, request.roomId())) \
    X(AttachmentSummaryChecksumsRequest, Table, Granted) \
    X(StartCallRequest, Table, Watch(CanCallPermissionWatcher, request.roomId())) \
    X(EndCallRequest, Table, Granted) \
    X(AcceptCallRequest, Table, Granted) \
    X(SetUserIntercomSummaryRequest, Table, Granted) \
    X(UserIntercomSummariesRequest, Table, Granted) \
    X(PingTimesRequest, Table, Granted) \
    X(PingScoresRequest, Table, Granted) \
    X(SendNudgeRequest, Table, Watch(CanSendNudgePermissionWatcher, request.roomId())) \
    X(TextMessagesRequest, Header, Granted) \
    X(LatestTextMessagesInRoomRequest, Header, Watch(ReadRoomContentPermissionWatcher, request.roomId())) \
    X(TextMessagesInRoomRequest, Header, Watch(ReadRoomContentPermissionWatcher, request.roomId())) \
    X(TextMessagePagesRequest, Header, Watch(ReadRoomContentPermissionWatcher, request.roomId())) \
    X(UsersToRoomsChartRequest, Header, Granted) \
    X(SetRoomPinnedRequest, Table, Watch(SetRoomPinnedOrArchivedOrMutedPermissionWatcher, request.roomId())) \
    X(SetRoomArchivedRequest, Table, Watch(SetRoomPinnedOrArchivedOrMutedPermissionWatcher, request.roomId())) \
    X(SetRoomNotificationsMutedRequest, Table, \
      Watch(SetRoomPinnedOrArchivedOrMutedPermissionWatcher, request.roomId())) \
    X(SetPublicRoomModeratorRequest, Table, \
      Watch(SetPublicRoomModeratorPermissionWatcher, request.roomId(), request.targetUserId(), request.isModerator())) \
    X(SetAutoAddNewUsersToRoomRequest, Table, Watch(ModeratePublicRoomPermissionWatcher, request.roomId())) \
    X(SetCanUsersSelfAddToRoomRequest, Table, Watch(ModeratePublicRoomPermissionWatcher, request.roomId())) \
    X(SetCanUsersSelfRemoveFromRoomRequest, Table, Watch(ModeratePublicRoomPermissionWatcher, request.roomId())) \
    X(CreatePublicRoomRequest, Table, Watch(CreatePublicRoomPermissionWatcher)) \
    X(CreatePrivateRoomRequest, Table, Watch(CreatePrivateRoomPermissionWatcher, request.userId())) \
    X(ClonePublicRoomRequest, Table, Watch(ClonePublicRoomPermissionWatcher, request.roomIdToBeCloned())) \
    X(RenamePublicRoomRequest, Table, Watch(ModeratePublicRoomPermissionWatcher, request.roomId())) \
    X(DeleteRoomRequest, Table, Watch(DeleteRoomPermissionWatcher, request.roomId())) \
    X(AddUserToPublicRoomRequest, Table, \
      Watch(AddUserToPublicRoomPermissionWatcher, request.userId(), request.roomId())) \
    X(AddUserToPublicRoomsRequest, Table, \
      Watch(AddUserToPublicRoomsPermissionWatcher, request.userId(), request.roomIds().values())) \
    X(RemoveUserFromPublicRoomRequest, Table, \
      Watch(RemoveUserFromPublicRoomPermissionWatcher, request.userId(), request.roomId())) \
    X(ClearChatHistoryRequest, Table, Watch(DeleteRoomPermissionWatcher, request.roomId())) \
    X(RoomsByRoomIdsRequest, Header, Granted) \
    X(CreateUserRequest, Table, AdminOnly) \
    X(UsersByUserIdsRequest, Header, Granted) \
    X(SetUserNameRequest, Table, AdminOnly) \
    X(SetUserPasswordRequest, Table, Watch(SetUserPasswordPermissionWatcher, request.userId())) \
    X(SetUserProfileFieldsRequest, Table, Watch(UpdateUserProfilePermissionWatcher, request.userId())) \
    X(SetUserAdminRoleRequest, Header, Check(SetUserAdminRoleRequestHandler::checkPermission)) \
    X(SetUserStatusRequest, Table, \
      Watch(SetUserStatusPermissionWatcher, request.userId(), UserStatus::allValues(), request.userStatus())) \
    X(SearchUserRequest, Table, Watch(SearchUserPermissionWatcher)) \
    X(ForceUserToChangeItsPasswordRequest, Table, AdminOnly) \
    X(ImportUsersRequest, Header, AdminOnly) \
    X(UserPicturesChecksumRequest, Table, Granted) \
    X(UserPictureRequest, Table, Granted) \
    X(SetUserPictureRequest, Table, Watch(UpdateUserProfilePermissionWatcher, request.userId())) \
    X(UserThumbnailsRequest, Header, Granted) \
    X(TextMessageSummaryChecksumsRequest, Table, Granted) \
    X(TextMessageIdToLastModifiedRequest, Table, Watch(ReadRoomContentPermissionWatcher, request.roomId())) \
    X(CreateTextMessageRequest, Header, Check(CreateTextMessageRequestHandler::checkPermission)) \
    X(UpdateTextMessageRequest, Header, Check(UpdateTextMessageRequestHandler::checkPermission)) \
    X(DeleteTextMessageRequest, Table, Watch(DeleteTextMessagePermissionWatcher, request.textMessageId())) \
    X(SetTextMessagesReadTimestampsRequest, Table, Granted) \
    X(SetIssueAssigneesRequest, Header, Watch(SetIssuePropertyPermissionWatcher, request.textMessageId())) \
    X(SetTextMessageUserReactionRequest, Header, Check(SetTextMessageUserReactionRequestHandler::checkPermission)) \
    X(SetTextMessageTypeRequest, Header, \
      Watch(UpdateTextMessagePermissionWatcher, request.textMessageId(), request.textMessageType())) \
    X(SetTextMessagePriorityRequest, Header, Watch(SetIssuePropertyPermissionWatcher, request.textMessageId())) \
    X(SetIssueTypeRequest, Header, Watch(SetIssuePropertyPermissionWatcher, request.textMessageId())) \
    X(SetIssueStatusRequest, Header, Watch(SetIssuePropertyPermissionWatcher, request.textMessageId())) \
    X(SetMeetingDateTimeDurationRequest, Header, Watch(UpdateTextMessagePermissionWatcher, request.textMessageId())) \
    X(BroadcastTextMessageRequest, Table, AdminOnly) \
    X(PresenceStatusesRequest, Table, Granted) \
    X(LogoutRequest, Table, Granted) \
    X(SetVoIPDeviceTokenRequest, Table, Granted) \
    X(SetPushNotificationEncryptionKeyRequest, Table, Granted) \
    X(RenewWebApiAccessTokenRequest, Table, Watch(CanRenewWebApiAccessTokenPermissionWatcher, request.targetUserId())) \
    X(SetIdleStateRequest, Table, Granted) \
    X(SetPresenceStatusRequest, Table, Granted) \
    X(UserSessionInfosRequest, Header, Check(UserSessionInfosRequestHandler::checkPermission)) \
    X(DeleteUserSessionRequest, Table, Granted) \
    X(TransmitSvcVideoFrameRequest, Table, Granted) \
    X(TransmitVideoFrameRequest, Table, Granted) \
    X(SendScreenVideoFrameRequest, Table, Watch(ShareScreenPermissionWatcher, request.roomId())) \
    X(KeyFrameForScreenSharingRequiredRequest, Table, Watch(ReadRoomContentPermissionWatcher, request.roomId())) \
    X(SetRemoteControlEnabledRequest, Table, Granted)

// Messages of a logged-in session that are no requests: relayed or applied to
// the sender's session, never answered. Their handler has a static handle
// (message, server, session, connection).
#define NETWORK_MESSAGE_PROCESSOR_BROADCAST_HANDLERS(X) \
    X(AttachmentChecksumCalculationProgressBroadcast, Header, \
        Watch(DownloadAttachmentPermissionWatcher, request.attachmentId())) \
    X(CameraSnapshotBroadcast, Header, Granted) \
    X(TypingStateBroadcast, Header, Watch(CreateTextMessagePermissionWatcher, request.roomId(), false)) \
    X(NotifyScreenSharingFinishedCommand, Header, Granted) \
    X(SvcVideoFrameEventConfirmationCommand, Header, Granted) \
    X(RemoteUserInputEvent, Header, Granted)

// Known to the checker, without a handler: a granted one is answered
// "Unhandled case: " with its type id. Audio frames travel over UDP only.
#define NETWORK_MESSAGE_PROCESSOR_UNHANDLED_MESSAGES(X) \
    X(SendInviteRequest, None, Granted) \
    X(AcceptInviteRequest, None, Granted) \
    X(DeclineInviteRequest, None, Granted) \
    X(TransmitAudioFrameCommand, None, Unexpected)

#define NETWORK_MESSAGE_PROCESSOR_MESSAGES(X) \
    NETWORK_MESSAGE_PROCESSOR_PRE_LOGIN_HANDLERS(X) \
    NETWORK_MESSAGE_PROCESSOR_POST_LOGIN_HANDLERS(X) \
    NETWORK_MESSAGE_PROCESSOR_BROADCAST_HANDLERS(X) \
    NETWORK_MESSAGE_PROCESSOR_UNHANDLED_MESSAGES(X)
