/*
 * Holds the message types as an X-macro: CLIENT_SERVER_PROTOCOL_MESSAGE_TYPES takes a macro X and
 * calls it once per row, in row order. Each consumer defines X for one purpose, expands the list
 * inside an enum, a switch or an initializer, and undefines X again. The fixed columns are bare
 * words that consumers paste onto a prefix to get C++. The optional marks arrive as X's variadic
 * tail and go through CLIENT_SERVER_PROTOCOL_EACH_MARK to one helper macro per mark kind. The
 * compile-time checks in the source require unique ids in range, not ascending order. Gaps between
 * ids are numbers that fromInt turns into Unknown.
 */
#pragma once

// The one list of the client-server protocol's message types. Everything that
// depends on the set of types is generated from it: the NetworkMessageType
// enumerators, fromInt, name, isCompressible, isNotForLogs, errorResponseType
// and allValues, the decoder's dispatch to a class's fromArgs, clone, and the
// error-response factory.
//
// Row: X(id, ClassName, Compressible | NeverCompressed, Yes | No[, NotForLogs][, ErrorResponse(Class)])
//   id           the 16-bit type id on the wire, 1 to 32767 but not 0x7F00;
//                unique (checked at compile time), never reused once published
//   ClassName    the message class in client_server_protocol, and the type's name
//   compression  NeverCompressed for media payloads that do not shrink
//   built        Yes once the class exists; a registered type whose class is
//                not built yet is refused by the decoder and by clone
//   marks        optional, in this order:
//                NotForLogs for a type whose messages carry secrets
//                (passwords, keys, verification codes) in their text: their
//                text for logs (NetworkMessage::toLogString) is the type name
//                alone;
//                ErrorResponse(ResponseClass) for a request that a refusal
//                answers with that response carrying the error
//                (NetworkMessage::createErrorResponse; nothing while the
//                response's row is not built). A request without it is
//                refused with a ServerErrorEvent.
//                Every macro applied to the list takes the marks as "...".
//
// Examples of marked rows:
//   X(350, UserSelfRegistrationRequest, Compressible, Yes, NotForLogs)
//   X(238, SetBasicGlobalPermissionsRequest, Compressible, Yes, ErrorResponse(SetBasicGlobalPermissionsResponse))
//
// To add a message class: write its header and source file in its domain folder (named after
// the class; a response without fields of its own goes into its request's files,
// derived from FieldlessResponse) and turn its row's No into Yes. Nothing else
// lists the classes. A new type is one new row.
#define CLIENT_SERVER_PROTOCOL_MESSAGE_TYPES(X) \
    X(1, HandshakeRequest, Compressible, Yes, ErrorResponse(HandshakeResponse)) \
    X(2, HandshakeResponse, Compressible, Yes) \
    X(3, PingRequest, Compressible, Yes, ErrorResponse(PingResponse)) \
    X(4, PingResponse, Compressible, Yes) \
    X(6, InitConnectionResponse, Compressible, Yes) \
    X(7, LoginRequest, Compressible, Yes, ErrorResponse(LoginResponse)) \
    X(8, LoginResponse, Compressible, Yes, NotForLogs) \
    X(9, SetUserSessionSettingsRequest, Compressible, Yes, ErrorResponse(SetUserSessionSettingsResponse)) \
    X(10, SetUserSessionSettingsResponse, Compressible, Yes) \
    X(14, PresenceStatusesRequest, Compressible, Yes) \
    X(15, PresenceStatusesResponse, Compressible, Yes) \
    X(16, PresenceStatusChangedEvent, Compressible, Yes) \
    X(17, UserPicturesChecksumRequest, Compressible, Yes) \
    X(18, UserPicturesChecksumResponse, Compressible, Yes) \
    X(19, UserPictureRequest, Compressible, Yes) \
    X(20, UserPictureResponse, NeverCompressed, Yes) \
    X(29, TextMessageDeletedEvent, Compressible, Yes) \
    X(36, AttachmentDeletedEvent, Compressible, Yes) \
    X(39, AppendAttachmentChunkRequest, Compressible, Yes) \
    X(40, AppendAttachmentChunkResponse, Compressible, Yes) \
    X(41, AttachmentUploadProgressEvent, Compressible, Yes) \
    X(42, AttachmentChunkRequest, Compressible, Yes) \
    X(43, AttachmentChunkResponse, Compressible, Yes) \
    X(46, AttachmentChecksumCalculationProgressBroadcast, Compressible, Yes) \
    X(51, CameraSnapshotBroadcast, NeverCompressed, Yes) \
    X(52, TypingStateBroadcast, Compressible, Yes) \
    X(55, TextMessageSummaryChecksumsRequest, Compressible, Yes) \
    X(56, TextMessageSummaryChecksumsResponse, Compressible, Yes) \
    X(57, TextMessagePagesRequest, Compressible, Yes) \
    X(58, TextMessagePagesResponse, Compressible, Yes) \
    X(59, TextMessageIdToLastModifiedRequest, Compressible, Yes) \
    X(60, TextMessageIdToLastModifiedResponse, Compressible, Yes) \
    X(61, AttachmentSummaryChecksumsRequest, Compressible, Yes) \
    X(62, AttachmentSummaryChecksumsResponse, Compressible, Yes) \
    X(63, AttachmentPagesRequest, Compressible, Yes) \
    X(64, AttachmentPagesResponse, Compressible, Yes) \
    X(65, AttachmentIdToLastModifiedRequest, Compressible, Yes) \
    X(66, AttachmentIdToLastModifiedResponse, Compressible, Yes) \
    X(69, DataSyncRequiredEvent, Compressible, Yes) \
    X(70, ServerErrorEvent, Compressible, Yes) \
    X(74, UpdateAttachmentStateRequest, Compressible, Yes, ErrorResponse(UpdateAttachmentStateResponse)) \
    X(75, UpdateAttachmentStateResponse, Compressible, Yes) \
    X(76, AttachmentFileInfoRequest, Compressible, Yes) \
    X(77, AttachmentFileInfoResponse, Compressible, Yes) \
    X(78, InitConnectionRequest, Compressible, Yes, ErrorResponse(InitConnectionResponse)) \
    X(90, CreateUserRequest, Compressible, Yes) \
    X(91, CreateUserResponse, Compressible, Yes) \
    X(92, UsersToRoomsChartRequest, Compressible, Yes) \
    X(93, UsersToRoomsChartResponse, Compressible, Yes) \
    X(96, RoomsByRoomIdsRequest, Compressible, Yes) \
    X(97, RoomsByRoomIdsResponse, Compressible, Yes) \
    X(99, UsersByUserIdsRequest, Compressible, Yes) \
    X(100, UsersByUserIdsResponse, Compressible, Yes) \
    X(105, SetUserNameRequest, Compressible, Yes) \
    X(106, SetUserNameResponse, Compressible, Yes) \
    X(107, SetUserPasswordRequest, Compressible, Yes) \
    X(108, SetUserPasswordResponse, Compressible, Yes) \
    X(110, AttachmentThumbnailRequest, Compressible, Yes) \
    X(111, AttachmentThumbnailResponse, Compressible, Yes) \
    X(112, CreateAttachmentRequest, Compressible, Yes) \
    X(113, CreateAttachmentResponse, Compressible, Yes) \
    X(114, AttachmentsRequest, Compressible, Yes) \
    X(115, AttachmentsResponse, Compressible, Yes) \
    X(116, AttachmentCreatedEvent, Compressible, Yes) \
    X(117, AttachmentUpdatedEvent, Compressible, Yes) \
    X(119, TextMessageCreatedEvent, Compressible, Yes) \
    X(120, TextMessagesRequest, Compressible, Yes) \
    X(121, TextMessagesResponse, Compressible, Yes) \
    X(122, TextMessageUpdatedEvent, Compressible, Yes) \
    X(132, UserPictureChangedEvent, NeverCompressed, Yes) \
    X(135, NotifyScreenSharingFinishedCommand, Compressible, Yes) \
    X(136, ScreenSharingFinishedEvent, Compressible, Yes) \
    X(137, SetAttachmentThumbnailRequest, Compressible, Yes, ErrorResponse(SetAttachmentThumbnailResponse)) \
    X(138, SetAttachmentThumbnailResponse, Compressible, Yes) \
    X(143, ServerHealthRequest, Compressible, Yes) \
    X(144, ServerHealthResponse, Compressible, Yes) \
    X(146, UserIntercomSummaryUpdatedEvent, Compressible, Yes) \
    X(147, UserIntercomSummariesRequest, Compressible, Yes) \
    X(148, UserIntercomSummariesResponse, Compressible, Yes) \
    X(149, PingScoresRequest, Compressible, Yes) \
    X(150, PingScoresResponse, Compressible, Yes) \
    X(151, PingTimesRequest, Compressible, Yes) \
    X(152, PingTimesResponse, Compressible, Yes) \
    X(153, UdpCryptKeyChangedEvent, Compressible, Yes, NotForLogs) \
    X(157, SimulateServerCrashRequest, Compressible, Yes, ErrorResponse(SimulateServerCrashResponse)) \
    X(158, SimulateServerCrashResponse, Compressible, Yes) \
    X(159, LogoutRequest, Compressible, Yes, ErrorResponse(LogoutResponse)) \
    X(160, LogoutResponse, Compressible, Yes) \
    X(161, TransmitAudioFrameCommand, NeverCompressed, Yes) \
    X(162, AudioFrameEvent, NeverCompressed, Yes) \
    X(163, TransmitSvcVideoFrameRequest, NeverCompressed, Yes) \
    X(164, TransmitSvcVideoFrameResponse, Compressible, Yes) \
    X(165, SvcVideoFrameEvent, NeverCompressed, Yes) \
    X(166, SvcVideoFrameEventConfirmationCommand, Compressible, Yes) \
    X(167, LatestTextMessagesInRoomRequest, Compressible, Yes) \
    X(168, LatestTextMessagesInRoomResponse, Compressible, Yes) \
    X(171, RemoteUserInputEvent, Compressible, Yes) \
    X(172, SetUserProfileFieldsRequest, Compressible, Yes, ErrorResponse(SetUserProfileFieldsResponse)) \
    X(173, SetUserProfileFieldsResponse, Compressible, Yes) \
    X(174, SetUserAdminRoleRequest, Compressible, Yes, ErrorResponse(SetUserAdminRoleResponse)) \
    X(175, SetUserAdminRoleResponse, Compressible, Yes) \
    X(176, SetUserPictureRequest, NeverCompressed, Yes, ErrorResponse(SetUserPictureResponse)) \
    X(177, SetUserPictureResponse, Compressible, Yes) \
    X(178, SetUserStatusRequest, Compressible, Yes, ErrorResponse(SetUserStatusResponse)) \
    X(179, SetUserStatusResponse, Compressible, Yes) \
    X(180, CreatePublicRoomRequest, Compressible, Yes, ErrorResponse(CreatePublicRoomResponse)) \
    X(181, CreatePublicRoomResponse, Compressible, Yes) \
    X(182, DeleteRoomRequest, Compressible, Yes, ErrorResponse(DeleteRoomResponse)) \
    X(183, DeleteRoomResponse, Compressible, Yes) \
    X(184, RenamePublicRoomRequest, Compressible, Yes, ErrorResponse(RenamePublicRoomResponse)) \
    X(185, RenamePublicRoomResponse, Compressible, Yes) \
    X(186, CreatePrivateRoomRequest, Compressible, Yes, ErrorResponse(CreatePrivateRoomResponse)) \
    X(187, CreatePrivateRoomResponse, Compressible, Yes) \
    X(188, SetRoomArchivedRequest, Compressible, Yes, ErrorResponse(SetRoomArchivedResponse)) \
    X(189, SetRoomArchivedResponse, Compressible, Yes) \
    X(190, RenameAttachmentRequest, Compressible, Yes, ErrorResponse(RenameAttachmentResponse)) \
    X(191, RenameAttachmentResponse, Compressible, Yes) \
    X(192, DeleteAttachmentRequest, Compressible, Yes, ErrorResponse(DeleteAttachmentResponse)) \
    X(193, DeleteAttachmentResponse, Compressible, Yes) \
    X(194, SetPublicRoomModeratorRequest, Compressible, Yes, ErrorResponse(SetPublicRoomModeratorResponse)) \
    X(195, SetPublicRoomModeratorResponse, Compressible, Yes) \
    X(198, CreateTextMessageRequest, Compressible, Yes, ErrorResponse(CreateTextMessageResponse)) \
    X(199, CreateTextMessageResponse, Compressible, Yes) \
    X(200, UpdateTextMessageRequest, Compressible, Yes, ErrorResponse(UpdateTextMessageResponse)) \
    X(201, UpdateTextMessageResponse, Compressible, Yes) \
    X(202, DeleteTextMessageRequest, Compressible, Yes, ErrorResponse(DeleteTextMessageResponse)) \
    X(203, DeleteTextMessageResponse, Compressible, Yes) \
    X(206, SearchUserRequest, Compressible, Yes) \
    X(207, SearchUserResponse, Compressible, Yes) \
    X(208, UserThumbnailsRequest, Compressible, Yes) \
    X(209, UserThumbnailsResponse, NeverCompressed, Yes) \
    X(210, SetRoomPinnedRequest, Compressible, Yes, ErrorResponse(SetRoomPinnedResponse)) \
    X(211, SetRoomPinnedResponse, Compressible, Yes) \
    X(212, IsUserNameAvailableRequest, Compressible, Yes) \
    X(213, IsUserNameAvailableResponse, Compressible, Yes) \
    X(214, StartCallRequest, Compressible, Yes, ErrorResponse(StartCallResponse)) \
    X(215, StartCallResponse, Compressible, Yes) \
    X(216, EndCallRequest, Compressible, Yes, ErrorResponse(EndCallResponse)) \
    X(217, EndCallResponse, Compressible, Yes) \
    X(218, AcceptCallRequest, Compressible, Yes, ErrorResponse(AcceptCallResponse)) \
    X(219, AcceptCallResponse, Compressible, Yes) \
    X(220, IncomingCallEvent, Compressible, Yes) \
    X(221, CallAcceptedEvent, Compressible, Yes) \
    X(222, CallEndedEvent, Compressible, Yes) \
    X(223, SetVoIPDeviceTokenRequest, Compressible, Yes, NotForLogs, ErrorResponse(SetVoIPDeviceTokenResponse)) \
    X(224, SetVoIPDeviceTokenResponse, Compressible, Yes) \
    X(225, AddUserToPublicRoomRequest, Compressible, Yes, ErrorResponse(AddUserToPublicRoomResponse)) \
    X(226, AddUserToPublicRoomResponse, Compressible, Yes) \
    X(227, RemoveUserFromPublicRoomRequest, Compressible, Yes, ErrorResponse(RemoveUserFromPublicRoomResponse)) \
    X(228, RemoveUserFromPublicRoomResponse, Compressible, Yes) \
    X(229, SendNudgeRequest, Compressible, Yes, ErrorResponse(SendNudgeResponse)) \
    X(230, SendNudgeResponse, Compressible, Yes) \
    X(231, NudgeEvent, Compressible, Yes) \
    X(232, SetTextMessagesReadTimestampsRequest, Compressible, Yes, ErrorResponse(SetTextMessagesReadTimestampsResponse)) \
    X(233, SetTextMessagesReadTimestampsResponse, Compressible, Yes) \
    X(234, SetPushNotificationEncryptionKeyRequest, Compressible, Yes, NotForLogs, ErrorResponse(SetPushNotificationEncryptionKeyResponse)) \
    X(235, SetPushNotificationEncryptionKeyResponse, Compressible, Yes) \
    X(236, BasicGlobalPermissionsRequest, Compressible, Yes) \
    X(237, BasicGlobalPermissionsResponse, Compressible, Yes) \
    X(238, SetBasicGlobalPermissionsRequest, Compressible, Yes, ErrorResponse(SetBasicGlobalPermissionsResponse)) \
    X(239, SetBasicGlobalPermissionsResponse, Compressible, Yes) \
    X(240, BasicGlobalPermissionsChangedEvent, Compressible, Yes) \
    X(241, SetRoomNotificationsMutedRequest, Compressible, Yes, ErrorResponse(SetRoomNotificationsMutedResponse)) \
    X(242, SetRoomNotificationsMutedResponse, Compressible, Yes) \
    X(243, RenewWebApiAccessTokenRequest, Compressible, Yes) \
    X(244, RenewWebApiAccessTokenResponse, Compressible, Yes, NotForLogs) \
    X(245, SendScreenVideoFrameRequest, NeverCompressed, Yes, ErrorResponse(SendScreenVideoFrameResponse)) \
    X(246, SendScreenVideoFrameResponse, Compressible, Yes) \
    X(247, ScreenVideoFrameEvent, NeverCompressed, Yes) \
    X(248, SendInviteRequest, Compressible, Yes, ErrorResponse(SendInviteResponse)) \
    X(249, SendInviteResponse, Compressible, Yes) \
    X(250, InviteReceivedEvent, Compressible, Yes) \
    X(251, AcceptInviteRequest, Compressible, Yes, ErrorResponse(AcceptInviteResponse)) \
    X(252, AcceptInviteResponse, Compressible, Yes) \
    X(253, InviteAcceptedEvent, Compressible, Yes) \
    X(254, DeclineInviteRequest, Compressible, Yes, ErrorResponse(DeclineInviteResponse)) \
    X(255, DeclineInviteResponse, Compressible, Yes) \
    X(256, InviteDeclinedEvent, Compressible, Yes) \
    X(257, ServerCrashReportsRequest, Compressible, Yes) \
    X(258, ServerCrashReportsResponse, Compressible, Yes) \
    X(259, DeleteServerCrashReportsRequest, Compressible, Yes, ErrorResponse(DeleteServerCrashReportsResponse)) \
    X(260, DeleteServerCrashReportsResponse, Compressible, Yes) \
    X(261, SetRemoteControlEnabledRequest, Compressible, Yes, ErrorResponse(SetRemoteControlEnabledResponse)) \
    X(262, SetRemoteControlEnabledResponse, Compressible, Yes) \
    X(263, RemoteControlEnabledEvent, Compressible, Yes) \
    X(264, SetIssueAssigneesRequest, Compressible, Yes, ErrorResponse(SetIssueAssigneesResponse)) \
    X(265, SetIssueAssigneesResponse, Compressible, Yes) \
    X(266, SetAttachmentFileChecksumRequest, Compressible, Yes, ErrorResponse(SetAttachmentFileChecksumResponse)) \
    X(267, SetAttachmentFileChecksumResponse, Compressible, Yes) \
    X(268, SetIdleStateRequest, Compressible, Yes, ErrorResponse(SetIdleStateResponse)) \
    X(269, SetIdleStateResponse, Compressible, Yes) \
    X(270, SetPresenceStatusRequest, Compressible, Yes, ErrorResponse(SetPresenceStatusResponse)) \
    X(271, SetPresenceStatusResponse, Compressible, Yes) \
    X(272, SetUserIntercomSummaryRequest, Compressible, Yes, ErrorResponse(SetUserIntercomSummaryResponse)) \
    X(273, SetUserIntercomSummaryResponse, Compressible, Yes) \
    X(274, SetTextMessageUserReactionRequest, Compressible, Yes, ErrorResponse(SetTextMessageUserReactionResponse)) \
    X(275, SetTextMessageUserReactionResponse, Compressible, Yes) \
    X(276, SetTextMessageTypeRequest, Compressible, Yes, ErrorResponse(SetTextMessageTypeResponse)) \
    X(277, SetTextMessageTypeResponse, Compressible, Yes) \
    X(278, SetTextMessagePriorityRequest, Compressible, Yes, ErrorResponse(SetTextMessagePriorityResponse)) \
    X(279, SetTextMessagePriorityResponse, Compressible, Yes) \
    X(280, SetIssueTypeRequest, Compressible, Yes, ErrorResponse(SetIssueTypeResponse)) \
    X(281, SetIssueTypeResponse, Compressible, Yes) \
    X(282, SetIssueStatusRequest, Compressible, Yes, ErrorResponse(SetIssueStatusResponse)) \
    X(283, SetIssueStatusResponse, Compressible, Yes) \
    X(284, SetMeetingDateTimeDurationRequest, Compressible, Yes, ErrorResponse(SetMeetingDateTimeDurationResponse)) \
    X(285, SetMeetingDateTimeDurationResponse, Compressible, Yes) \
    X(286, UserSessionInfosRequest, Compressible, Yes) \
    X(287, UserSessionInfosResponse, Compressible, Yes) \
    X(288, DeleteUserSessionRequest, Compressible, Yes, ErrorResponse(DeleteUserSessionResponse)) \
    X(289, DeleteUserSessionResponse, Compressible, Yes) \
    X(290, UserSessionCreatedEvent, Compressible, Yes) \
    X(291, UserSessionDeletedEvent, Compressible, Yes) \
    X(292, UserSessionInfoUpdatedEvent, Compressible, Yes) \
    X(293, BasicPublicRoomPermissionsRequest, Compressible, Yes) \
    X(294, BasicPublicRoomPermissionsResponse, Compressible, Yes) \
    X(295, SetBasicPublicRoomPermissionsRequest, Compressible, Yes, ErrorResponse(SetBasicPublicRoomPermissionsResponse)) \
    X(296, SetBasicPublicRoomPermissionsResponse, Compressible, Yes) \
    X(297, BasicPublicRoomPermissionsChangedEvent, Compressible, Yes) \
    X(298, SetSpecificRoomPermissionsRequest, Compressible, Yes, ErrorResponse(SetSpecificRoomPermissionsResponse)) \
    X(299, SetSpecificRoomPermissionsResponse, Compressible, Yes) \
    X(300, SetPersonalGlobalPermissionsRequest, Compressible, Yes, ErrorResponse(SetPersonalGlobalPermissionsResponse)) \
    X(301, SetPersonalGlobalPermissionsResponse, Compressible, Yes) \
    X(302, SetPersonalRoomPermissionsRequest, Compressible, Yes, ErrorResponse(SetPersonalRoomPermissionsResponse)) \
    X(303, SetPersonalRoomPermissionsResponse, Compressible, Yes) \
    X(304, ForceUserToChangeItsPasswordRequest, Compressible, Yes) \
    X(305, ForceUserToChangeItsPasswordResponse, Compressible, Yes, NotForLogs) \
    X(306, BasicPrivateRoomPermissionsRequest, Compressible, Yes) \
    X(307, BasicPrivateRoomPermissionsResponse, Compressible, Yes) \
    X(308, SetBasicPrivateRoomPermissionsRequest, Compressible, Yes, ErrorResponse(SetBasicPrivateRoomPermissionsResponse)) \
    X(309, SetBasicPrivateRoomPermissionsResponse, Compressible, Yes) \
    X(310, BasicPrivateRoomPermissionsChangedEvent, Compressible, Yes) \
    X(311, KeyFrameForScreenSharingRequiredRequest, Compressible, Yes) \
    X(312, KeyFrameForScreenSharingRequiredResponse, Compressible, Yes) \
    X(313, KeyFrameForScreenSharingRequiredEvent, Compressible, Yes) \
    X(319, DirectoryServerOptionsRequest, Compressible, Yes) \
    X(320, DirectoryServerOptionsResponse, Compressible, Yes, NotForLogs) \
    X(321, SetDirectoryServerOptionsRequest, Compressible, Yes, NotForLogs) \
    X(322, SetDirectoryServerOptionsResponse, Compressible, Yes) \
    X(323, DirectoryServerOptionsChangedEvent, Compressible, Yes, NotForLogs) \
    X(324, ServerSslOptionsRequest, Compressible, Yes) \
    X(325, ServerSslOptionsResponse, Compressible, Yes, NotForLogs) \
    X(326, SetServerSslOptionsRequest, Compressible, Yes, NotForLogs) \
    X(327, SetServerSslOptionsResponse, Compressible, Yes) \
    X(328, ServerSslOptionsChangedEvent, Compressible, Yes, NotForLogs) \
    X(329, PushNotificationOptionsRequest, Compressible, Yes) \
    X(330, PushNotificationOptionsResponse, Compressible, Yes) \
    X(331, SetPushNotificationOptionsRequest, Compressible, Yes) \
    X(332, SetPushNotificationOptionsResponse, Compressible, Yes) \
    X(333, PushNotificationOptionsChangedEvent, Compressible, Yes) \
    X(334, TestPushNotificationRequest, Compressible, Yes) \
    X(335, TestPushNotificationResponse, Compressible, Yes) \
    X(336, SmtpServerOptionsRequest, Compressible, Yes) \
    X(337, SmtpServerOptionsResponse, Compressible, Yes, NotForLogs) \
    X(338, SetSmtpServerOptionsRequest, Compressible, Yes, NotForLogs) \
    X(339, SetSmtpServerOptionsResponse, Compressible, Yes) \
    X(340, SmtpServerOptionsChangedEvent, Compressible, Yes, NotForLogs) \
    X(341, SendTestEmailRequest, Compressible, Yes) \
    X(342, SendTestEmailResponse, Compressible, Yes) \
    X(343, UserSelfRegistrationOptionsRequest, Compressible, Yes) \
    X(344, UserSelfRegistrationOptionsResponse, Compressible, Yes) \
    X(345, SetUserSelfRegistrationOptionsRequest, Compressible, Yes) \
    X(346, SetUserSelfRegistrationOptionsResponse, Compressible, Yes) \
    X(347, UserSelfRegistrationOptionsChangedEvent, Compressible, Yes) \
    X(348, UserSelfRegistrationRequirementsRequest, Compressible, Yes) \
    X(349, UserSelfRegistrationRequirementsResponse, Compressible, Yes) \
    X(350, UserSelfRegistrationRequest, Compressible, Yes, NotForLogs) \
    X(351, UserSelfRegistrationResponse, Compressible, Yes) \
    X(352, SendEmailAddressVerificationCodeRequest, Compressible, Yes) \
    X(353, SendEmailAddressVerificationCodeResponse, Compressible, Yes) \
    X(354, CheckEmailAddressVerificationCodeRequest, Compressible, Yes, NotForLogs) \
    X(355, CheckEmailAddressVerificationCodeResponse, Compressible, Yes) \
    X(356, BroadcastTextMessageRequest, Compressible, Yes) \
    X(357, BroadcastTextMessageResponse, Compressible, Yes) \
    X(360, ClearChatHistoryRequest, Compressible, Yes) \
    X(361, ClearChatHistoryResponse, Compressible, Yes) \
    X(362, ImportUsersRequest, Compressible, Yes) \
    X(363, ImportUsersResponse, Compressible, Yes) \
    X(364, SetAutoAddNewUsersToRoomRequest, Compressible, Yes) \
    X(365, SetAutoAddNewUsersToRoomResponse, Compressible, Yes) \
    X(366, SetCanUsersSelfAddToRoomRequest, Compressible, Yes) \
    X(367, SetCanUsersSelfAddToRoomResponse, Compressible, Yes) \
    X(368, SetCanUsersSelfRemoveFromRoomRequest, Compressible, Yes) \
    X(369, SetCanUsersSelfRemoveFromRoomResponse, Compressible, Yes) \
    X(370, ClonePublicRoomRequest, Compressible, Yes) \
    X(371, ClonePublicRoomResponse, Compressible, Yes) \
    X(372, AddUserToPublicRoomsRequest, Compressible, Yes, ErrorResponse(AddUserToPublicRoomsResponse)) \
    X(373, AddUserToPublicRoomsResponse, Compressible, Yes) \
    X(374, MoveAttachmentToAnotherTextMessageRequest, Compressible, Yes) \
    X(375, MoveAttachmentToAnotherTextMessageResponse, Compressible, Yes) \
    X(376, TextMessagesInRoomRequest, Compressible, Yes) \
    X(377, TextMessagesInRoomResponse, Compressible, Yes) \
    X(378, TransmitVideoFrameRequest, NeverCompressed, Yes) \
    X(379, TransmitVideoFrameResponse, Compressible, Yes) \
    X(380, VideoFrameEvent, NeverCompressed, Yes)

// Column values turned into C++ by token pasting: ..._COMPRESSIBLE_##compression.
#define CLIENT_SERVER_PROTOCOL_COMPRESSIBLE_Compressible true
// For a NeverCompressed row, isCompressible's case becomes "return false;", as for row 20,
// UserPictureResponse. Each row's flag stands alone: row 176, SetUserPictureRequest, is
// NeverCompressed while its response at 177 is Compressible. Any other word in the compression
// column pastes into an undefined identifier, which fails to compile in isCompressible, so the
// column accepts just these two words.
#define CLIENT_SERVER_PROTOCOL_COMPRESSIBLE_NeverCompressed false
// Pasting the built column onto CLIENT_SERVER_PROTOCOL_BUILT_ gives a bool usable in constant
// expressions. visitNetworkMessageClass pastes the same column onto its own VISIT_ prefix instead.
// There, Yes gives a case that calls the visitor and returns true.
#define CLIENT_SERVER_PROTOCOL_BUILT_Yes true
// With No, visitNetworkMessageClass gets no case, so the id falls to default and returns false.
// The row still has its enumerator, name, compressibility and marks, because the enum, fromInt,
// name, isCompressible, isNotForLogs and errorResponseType all ignore this column.
#define CLIENT_SERVER_PROTOCOL_BUILT_No false

// Applies F to each mark of a row (at most two): CLIENT_SERVER_PROTOCOL_EACH_MARK(F, __VA_ARGS__).
#define CLIENT_SERVER_PROTOCOL_EACH_MARK(F, ...) __VA_OPT__(CLIENT_SERVER_PROTOCOL_EACH_MARK_1(F, __VA_ARGS__))
// Takes the first mark, applies F to it, and through __VA_OPT__ (C++20) hands on to the second
// step only when another mark follows. Row 223 gives F(NotForLogs)
// F(ErrorResponse(SetVoIPDeviceTokenResponse)), and row 7 gives F(ErrorResponse(LoginResponse)). A
// row with no marks never gets here, because CLIENT_SERVER_PROTOCOL_EACH_MARK's own __VA_OPT__
// expands to nothing.
#define CLIENT_SERVER_PROTOCOL_EACH_MARK_1(F, mark, ...) F(mark) __VA_OPT__(CLIENT_SERVER_PROTOCOL_EACH_MARK_2(F, __VA_ARGS__))
// Has exactly one mark parameter, so a row with a third mark passes too many arguments here and
// the preprocessor rejects it. Allowing a third would take another step of the same shape.
#define CLIENT_SERVER_PROTOCOL_EACH_MARK_2(F, mark) F(mark)
// A mark turned into C++ by token pasting: ..._NOT_FOR_LOGS_##mark gives
// "|| true" for NotForLogs and nothing for any other mark; ..._ERROR_RESPONSE_##mark
// gives "return NetworkMessageType::Class;" for ErrorResponse(Class) only.
#define CLIENT_SERVER_PROTOCOL_NOT_FOR_LOGS_NotForLogs || true
// Function-like so that it consumes the class: pasting NOT_FOR_LOGS_ onto
// ErrorResponse(LoginResponse) gives this name followed by "(LoginResponse)". Without the
// parameter, the parenthesized class would be left inside isNotForLogs' return expression. Every
// helper family needs one macro per mark kind. Each produces text independent of the other mark,
// so both families give the same result whichever order the two marks take.
#define CLIENT_SERVER_PROTOCOL_NOT_FOR_LOGS_ErrorResponse(Class)
#define CLIENT_SERVER_PROTOCOL_ERROR_RESPONSE_NotForLogs
// Turns row 1's mark into "return NetworkMessageType::HandshakeResponse;" inside
// errorResponseType's case. Class must be the ClassName of some row because it names an
// enumerator, so a misspelled class fails to compile there. The result does not depend on whether
// the response's row is Yes or No. A NotForLogs mark gives nothing in this family, so row 8,
// LoginResponse, falls to the break and Unknown.
#define CLIENT_SERVER_PROTOCOL_ERROR_RESPONSE_ErrorResponse(Class) return NetworkMessageType::Class;
