#pragma once

// The request types that have a handler, one row each: X(RequestClass). The
// handler class is network_message_processor_impl::<RequestClass>Handler, in
// impl/handlers/ under the snake_case name of that class. A type in neither
// list has no handler: the factories return null for it.

// Allowed before login; their handlers run with user id -1 and no session.
#define NETWORK_MESSAGE_PROCESSOR_PRE_LOGIN_HANDLERS(X) \
    X(HandshakeRequest) \
    X(PingRequest) \
    X(LoginRequest) \
    X(InitConnectionRequest) \
    X(UserSelfRegistrationRequirementsRequest) \
    X(IsUserNameAvailableRequest) \
    X(SendEmailAddressVerificationCodeRequest) \
    X(CheckEmailAddressVerificationCodeRequest) \
    X(UserSelfRegistrationRequest)

// For a logged-in session whose request passed the permission check.
#define NETWORK_MESSAGE_PROCESSOR_POST_LOGIN_HANDLERS(X) \
    X(SetUserSessionSettingsRequest) \
    X(BasicGlobalPermissionsRequest) \
    X(SetBasicGlobalPermissionsRequest) \
    X(BasicPublicRoomPermissionsRequest) \
    X(SetBasicPublicRoomPermissionsRequest) \
    X(BasicPrivateRoomPermissionsRequest) \
    X(SetBasicPrivateRoomPermissionsRequest) \
    X(SetSpecificRoomPermissionsRequest) \
    X(SetPersonalGlobalPermissionsRequest) \
    X(SetPersonalRoomPermissionsRequest) \
    X(TestPushNotificationRequest) \
    X(SendTestEmailRequest) \
    X(ServerHealthRequest) \
    X(SimulateServerCrashRequest) \
    X(ServerCrashReportsRequest) \
    X(DeleteServerCrashReportsRequest) \
    X(UserSelfRegistrationOptionsRequest) \
    X(SetUserSelfRegistrationOptionsRequest) \
    X(DirectoryServerOptionsRequest) \
    X(SetDirectoryServerOptionsRequest) \
    X(SmtpServerOptionsRequest) \
    X(SetSmtpServerOptionsRequest) \
    X(PushNotificationOptionsRequest) \
    X(SetPushNotificationOptionsRequest) \
    X(ServerSslOptionsRequest) \
    X(SetServerSslOptionsRequest) \
    X(CreateAttachmentRequest) \
    X(SetAttachmentFileChecksumRequest) \
    X(AttachmentFileInfoRequest) \
    X(AppendAttachmentChunkRequest) \
    X(AttachmentChunkRequest) \
    X(UpdateAttachmentStateRequest) \
    X(SetAttachmentThumbnailRequest) \
    X(AttachmentThumbnailRequest) \
    X(RenameAttachmentRequest) \
    X(DeleteAttachmentRequest) \
    X(MoveAttachmentToAnotherTextMessageRequest) \
    X(AttachmentsRequest) \
    X(AttachmentIdToLastModifiedRequest) \
    X(AttachmentPagesRequest) \
    X(AttachmentSummaryChecksumsRequest) \
    X(StartCallRequest) \
    X(EndCallRequest) \
    X(AcceptCallRequest) \
    X(SetUserIntercomSummaryRequest) \
    X(UserIntercomSummariesRequest) \
    X(PingTimesRequest) \
    X(PingScoresRequest) \
    X(SendNudgeRequest) \
    X(TextMessagesRequest) \
    X(LatestTextMessagesInRoomRequest) \
    X(TextMessagesInRoomRequest) \
    X(TextMessagePagesRequest) \
    X(UsersToRoomsChartRequest) \
    X(SetRoomPinnedRequest) \
    X(SetRoomArchivedRequest) \
    X(SetRoomNotificationsMutedRequest) \
    X(SetPublicRoomModeratorRequest) \
    X(SetAutoAddNewUsersToRoomRequest) \
    X(SetCanUsersSelfAddToRoomRequest) \
    X(SetCanUsersSelfRemoveFromRoomRequest) \
    X(CreatePublicRoomRequest) \
    X(CreatePrivateRoomRequest) \
    X(ClonePublicRoomRequest) \
    X(RenamePublicRoomRequest) \
    X(DeleteRoomRequest) \
    X(AddUserToPublicRoomRequest) \
    X(AddUserToPublicRoomsRequest) \
    X(RemoveUserFromPublicRoomRequest) \
    X(ClearChatHistoryRequest) \
    X(RoomsByRoomIdsRequest) \
    X(CreateUserRequest) \
    X(UsersByUserIdsRequest) \
    X(SetUserNameRequest) \
    X(SetUserPasswordRequest) \
    X(SetUserProfileFieldsRequest) \
    X(SetUserAdminRoleRequest) \
    X(SetUserStatusRequest) \
    X(SearchUserRequest) \
    X(ForceUserToChangeItsPasswordRequest) \
    X(ImportUsersRequest) \
    X(UserPicturesChecksumRequest) \
    X(UserPictureRequest) \
    X(SetUserPictureRequest) \
    X(UserThumbnailsRequest) \
    X(TextMessageSummaryChecksumsRequest) \
    X(TextMessageIdToLastModifiedRequest) \
    X(CreateTextMessageRequest) \
    X(UpdateTextMessageRequest) \
    X(DeleteTextMessageRequest) \
    X(SetTextMessagesReadTimestampsRequest) \
    X(SetIssueAssigneesRequest) \
    X(SetTextMessageUserReactionRequest) \
    X(SetTextMessageTypeRequest) \
    X(SetTextMessagePriorityRequest) \
    X(SetIssueTypeRequest) \
    X(SetIssueStatusRequest) \
    X(SetMeetingDateTimeDurationRequest) \
    X(BroadcastTextMessageRequest) \
    X(PresenceStatusesRequest) \
    X(LogoutRequest) \
    X(SetVoIPDeviceTokenRequest) \
    X(SetPushNotificationEncryptionKeyRequest) \
    X(RenewWebApiAccessTokenRequest) \
    X(SetIdleStateRequest) \
    X(SetPresenceStatusRequest) \
    X(UserSessionInfosRequest) \
    X(DeleteUserSessionRequest) \
    X(TransmitSvcVideoFrameRequest) \
    X(TransmitVideoFrameRequest) \
    X(SendScreenVideoFrameRequest) \
    X(KeyFrameForScreenSharingRequiredRequest) \
    X(SetRemoteControlEnabledRequest)

// Messages of a logged-in session that are no requests: relayed or applied to
// the sender's session, never answered. The handler class is
// network_message_processor_impl::<MessageClass>Handler with a static handle
// (message, server, session, connection), in impl/handlers/ like the others.
#define NETWORK_MESSAGE_PROCESSOR_BROADCAST_HANDLERS(X) \
    X(AttachmentChecksumCalculationProgressBroadcast) \
    X(CameraSnapshotBroadcast) \
    X(TypingStateBroadcast) \
    X(NotifyScreenSharingFinishedCommand) \
    X(SvcVideoFrameEventConfirmationCommand) \
    X(RemoteUserInputEvent)
