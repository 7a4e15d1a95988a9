/*
 * Defines, at preprocessing time only, the list macro CLIENT_SERVER_PROTOCOL_MESSAGE_TYPES and the
 * helpers that turn its columns into C++. A user defines X with the parameters (id, ClassName,
 * compression, built, ...) and expands the list once, getting one expansion of X per row in the
 * listed order. Rows run by ascending id with gaps, so an id is not a position in the list. Inside
 * X, the compression and built columns become bool literals by pasting onto the COMPRESSIBLE_ and
 * BUILT_ prefixes, and the marks are walked with EACH_MARK into the NOT_FOR_LOGS_ or
 * ERROR_RESPONSE_ prefixes.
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
// To add a message class: write its header and source file in src/ (named after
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
    X(18, UserPicturesChecksumResponse, Compressible, No) \
    X(19, UserPictureRequest, Compressible, Yes) \
    X(20, UserPictureResponse, NeverCompressed, No) \
    X(29, TextMessageDeletedEvent, Compressible, No) \
    X(36, AttachmentDeletedEvent, Compressible, No) \
    X(39, AppendAttachmentChunkRequest, Compressible, No) \
    X(40, AppendAttachmentChunkResponse, Compressible, No) \
    X(41, AttachmentUploadProgressEvent, Compressible, No) \
    X(42, AttachmentChunkRequest, Compressible, No) \
    X(43, AttachmentChunkResponse, Compressible, No) \
    X(46, AttachmentChecksumCalculationProgressBroadcast, Compressible, No) \
    X(51, CameraSnapshotBroadcast, NeverCompressed, No) \
    X(52, TypingStateBroadcast, Compressible, No) \
    X(55, TextMessageSummaryChecksumsRequest, Compressible, No) \
    X(56, TextMessageSummaryChecksumsResponse, Compressible, No) \
    X(57, TextMessagePagesRequest, Compressible, No) \
    X(58, TextMessagePagesResponse, Compressible, No) \
    X(59, TextMessageIdToLastModifiedRequest, Compressible, No) \
    X(60, TextMessageIdToLastModifiedResponse, Compressible, No) \
    X(61, AttachmentSummaryChecksumsRequest, Compressible, No) \
    X(62, AttachmentSummaryChecksumsResponse, Compressible, No) \
    X(63, AttachmentPagesRequest, Compressible, No) \
    X(64, AttachmentPagesResponse, Compressible, No) \
    X(65, AttachmentIdToLastModifiedRequest, Compressible, No) \
    X(66, AttachmentIdToLastModifiedResponse, Compressible, No) \
    X(69, DataSyncRequiredEvent, Compressible, Yes) \
    X(70, ServerErrorEvent, Compressible, Yes) \
    X(74, UpdateAttachmentStateRequest, Compressible, No, ErrorResponse(UpdateAttachmentStateResponse)) \
    X(75, UpdateAttachmentStateResponse, Compressible, No) \
    X(76, AttachmentFileInfoRequest, Compressible, No) \
    X(77, AttachmentFileInfoResponse, Compressible, No) \
    X(78, InitConnectionRequest, Compressible, Yes, ErrorResponse(InitConnectionResponse)) \
    X(90, CreateUserRequest, Compressible, Yes) \
    X(91, CreateUserResponse, Compressible, No) \
    X(92, UsersToRoomsChartRequest, Compressible, No) \
    X(93, UsersToRoomsChartResponse, Compressible, No) \
    X(96, RoomsByRoomIdsRequest, Compressible, No) \
    X(97, RoomsByRoomIdsResponse, Compressible, No) \
    X(99, UsersByUserIdsRequest, Compressible, Yes) \
    X(100, UsersByUserIdsResponse, Compressible, No) \
    X(105, SetUserNameRequest, Compressible, Yes) \
    X(106, SetUserNameResponse, Compressible, No) \
    X(107, SetUserPasswordRequest, Compressible, Yes) \
    X(108, SetUserPasswordResponse, Compressible, No) \
    X(110, AttachmentThumbnailRequest, Compressible, No) \
    X(111, AttachmentThumbnailResponse, Compressible, No) \
    X(112, CreateAttachmentRequest, Compressible, No) \
    X(113, CreateAttachmentResponse, Compressible, No) \
    X(114, AttachmentsRequest, Compressible, No) \
    X(115, AttachmentsResponse, Compressible, No) \
    X(116, AttachmentCreatedEvent, Compressible, No) \
    X(117, AttachmentUpdatedEvent, Compressible, No) \
    X(119, TextMessageCreatedEvent, Compressible, No) \
    X(120, TextMessagesRequest, Compressible, No) \
    X(121, TextMessagesResponse, Compressible, No) \
    X(122, TextMessageUpdatedEvent, Compressible, No) \
    X(132, UserPictureChangedEvent, NeverCompressed, No) \
    X(135, NotifyScreenSharingFinishedCommand, Compressible, No) \
    X(136, ScreenSharingFinishedEvent, Compressible, No) \
    X(137, SetAttachmentThumbnailRequest, Compressible, No, ErrorResponse(SetAttachmentThumbnailResponse)) \
    X(138, SetAttachmentThumbnailResponse, Compressible, No) \
    X(143, ServerHealthRequest, Compressible, Yes) \
    X(144, ServerHealthResponse, Compressible, Yes) \
    X(146, UserIntercomSummaryUpdatedEvent, Compressible, No) \
    X(147, UserIntercomSummariesRequest, Compressible, No) \
    X(148, UserIntercomSummariesResponse, Compressible, No) \
    X(149, PingScoresRequest, Compressible, Yes) \
    X(150, PingScoresResponse, Compressible, Yes) \
    X(151, PingTimesRequest, Compressible, Yes) \
    X(152, PingTimesResponse, Compressible, Yes) \
    X(153, UdpCryptKeyChangedEvent, Compressible, No) \
    X(157, SimulateServerCrashRequest, Compressible, Yes, ErrorResponse(SimulateServerCrashResponse)) \
    X(158, SimulateServerCrashResponse, Compressible, Yes) \
    X(159, LogoutRequest, Compressible, Yes, ErrorResponse(LogoutResponse)) \
    X(160, LogoutResponse, Compressible, Yes) \
    X(161, TransmitAudioFrameCommand, NeverCompressed, No) \
    X(162, AudioFrameEvent, NeverCompressed, No) \
    X(163, TransmitSvcVideoFrameRequest, NeverCompressed, No) \
    X(164, TransmitSvcVideoFrameResponse, Compressible, No) \
    X(165, SvcVideoFrameEvent, NeverCompressed, No) \
    X(166, SvcVideoFrameEventConfirmationCommand, Compressible, No) \
    X(167, LatestTextMessagesInRoomRequest, Compressible, No) \
    X(168, LatestTextMessagesInRoomResponse, Compressible, No) \
    X(171, RemoteUserInputEvent, Compressible, No) \
    X(172, SetUserProfileFieldsRequest, Compressible, Yes, ErrorResponse(SetUserProfileFieldsResponse)) \
    X(173, SetUserProfileFieldsResponse, Compressible, Yes) \
    X(174, SetUserAdminRoleRequest, Compressible, Yes, ErrorResponse(SetUserAdminRoleResponse)) \
    X(175, SetUserAdminRoleResponse, Compressible, Yes) \
    X(176, SetUserPictureRequest, NeverCompressed, No, ErrorResponse(SetUserPictureResponse)) \
    X(177, SetUserPictureResponse, Compressible, No) \
    X(178, SetUserStatusRequest, Compressible, Yes, ErrorResponse(SetUserStatusResponse)) \
    X(179, SetUserStatusResponse, Compressible, Yes) \
    X(180, CreatePublicRoomRequest, Compressible, No, ErrorResponse(CreatePublicRoomResponse)) \
    X(181, CreatePublicRoomResponse, Compressible, No) \
    X(182, DeleteRoomRequest, Compressible, No, ErrorResponse(DeleteRoomResponse)) \
    X(183, DeleteRoomResponse, Compressible, No) \
    X(184, RenamePublicRoomRequest, Compressible, No, ErrorResponse(RenamePublicRoomResponse)) \
    X(185, RenamePublicRoomResponse, Compressible, No) \
    X(186, CreatePrivateRoomRequest, Compressible, No, ErrorResponse(CreatePrivateRoomResponse)) \
    X(187, CreatePrivateRoomResponse, Compressible, No) \
    X(188, SetRoomArchivedRequest, Compressible, No, ErrorResponse(SetRoomArchivedResponse)) \
    X(189, SetRoomArchivedResponse, Compressible, No) \
    X(190, RenameAttachmentRequest, Compressible, No, ErrorResponse(RenameAttachmentResponse)) \
    X(191, RenameAttachmentResponse, Compressible, No) \
    X(192, DeleteAttachmentRequest, Compressible, No, ErrorResponse(DeleteAttachmentResponse)) \
    X(193, DeleteAttachmentResponse, Compressible, No) \
    X(194, SetPublicRoomModeratorRequest, Compressible, No, ErrorResponse(SetPublicRoomModeratorResponse)) \
    X(195, SetPublicRoomModeratorResponse, Compressible, No) \
    X(198, CreateTextMessageRequest, Compressible, No, ErrorResponse(CreateTextMessageResponse)) \
    X(199, CreateTextMessageResponse, Compressible, No) \
    X(200, UpdateTextMessageRequest, Compressible, No, ErrorResponse(UpdateTextMessageResponse)) \
    X(201, UpdateTextMessageResponse, Compressible, No) \
    X(202, DeleteTextMessageRequest, Compressible, No, ErrorResponse(DeleteTextMessageResponse)) \
    X(203, DeleteTextMessageResponse, Compressible, No) \
    X(206, SearchUserRequest, Compressible, No) \
    X(207, SearchUserResponse, Compressible, No) \
    X(208, UserThumbnailsRequest, Compressible, Yes) \
    X(209, UserThumbnailsResponse, NeverCompressed, No) \
    X(210, SetRoomPinnedRequest, Compressible, No, ErrorResponse(SetRoomPinnedResponse)) \
    X(211, SetRoomPinnedResponse, Compressible, No) \
    X(212, IsUserNameAvailableRequest, Compressible, Yes) \
    X(213, IsUserNameAvailableResponse, Compressible, Yes) \
    X(214, StartCallRequest, Compressible, No, ErrorResponse(StartCallResponse)) \
    X(215, StartCallResponse, Compressible, No) \
    X(216, EndCallRequest, Compressible, No, ErrorResponse(EndCallResponse)) \
    X(217, EndCallResponse, Compressible, No) \
    X(218, AcceptCallRequest, Compressible, No, ErrorResponse(AcceptCallResponse)) \
    X(219, AcceptCallResponse, Compressible, No) \
    X(220, IncomingCallEvent, Compressible, No) \
    X(221, CallAcceptedEvent, Compressible, No) \
    X(222, CallEndedEvent, Compressible, No) \
    X(223, SetVoIPDeviceTokenRequest, Compressible, No, ErrorResponse(SetVoIPDeviceTokenResponse)) \
    X(224, SetVoIPDeviceTokenResponse, Compressible, No) \
    X(225, AddUserToPublicRoomRequest, Compressible, No, ErrorResponse(AddUserToPublicRoomResponse)) \
    X(226, AddUserToPublicRoomResponse, Compressible, No) \
    X(227, RemoveUserFromPublicRoomRequest, Compressible, No, ErrorResponse(RemoveUserFromPublicRoomResponse)) \
    X(228, RemoveUserFromPublicRoomResponse, Compressible, No) \
    X(229, SendNudgeRequest, Compressible, No, ErrorResponse(SendNudgeResponse)) \
    X(230, SendNudgeResponse, Compressible, No) \
    X(231, NudgeEvent, Compressible, No) \
    X(232, SetTextMessagesReadTimestampsRequest, Compressible, No, ErrorResponse(SetTextMessagesReadTimestampsResponse)) \
    X(233, SetTextMessagesReadTimestampsResponse, Compressible, No) \
    X(234, SetPushNotificationEncryptionKeyRequest, Compressible, Yes, NotForLogs, ErrorResponse(SetPushNotificationEncryptionKeyResponse)) \
    X(235, SetPushNotificationEncryptionKeyResponse, Compressible, Yes) \
    X(236, BasicGlobalPermissionsRequest, Compressible, Yes) \
    X(237, BasicGlobalPermissionsResponse, Compressible, No) \
    X(238, SetBasicGlobalPermissionsRequest, Compressible, Yes, ErrorResponse(SetBasicGlobalPermissionsResponse)) \
    X(239, SetBasicGlobalPermissionsResponse, Compressible, Yes) \
    X(240, BasicGlobalPermissionsChangedEvent, Compressible, No) \
    X(241, SetRoomNotificationsMutedRequest, Compressible, No, ErrorResponse(SetRoomNotificationsMutedResponse)) \
    X(242, SetRoomNotificationsMutedResponse, Compressible, No) \
    X(243, RenewWebApiAccessTokenRequest, Compressible, Yes) \
    X(244, RenewWebApiAccessTokenResponse, Compressible, Yes, NotForLogs) \
    X(245, SendScreenVideoFrameRequest, NeverCompressed, No, ErrorResponse(SendScreenVideoFrameResponse)) \
    X(246, SendScreenVideoFrameResponse, Compressible, No) \
    X(247, ScreenVideoFrameEvent, NeverCompressed, No) \
    X(248, SendInviteRequest, Compressible, No, ErrorResponse(SendInviteResponse)) \
    X(249, SendInviteResponse, Compressible, No) \
    X(250, InviteReceivedEvent, Compressible, No) \
    X(251, AcceptInviteRequest, Compressible, No, ErrorResponse(AcceptInviteResponse)) \
    X(252, AcceptInviteResponse, Compressible, No) \
    X(253, InviteAcceptedEvent, Compressible, No) \
    X(254, DeclineInviteRequest, Compressible, No, ErrorResponse(DeclineInviteResponse)) \
    X(255, DeclineInviteResponse, Compressible, No) \
    X(256, InviteDeclinedEvent, Compressible, No) \
    X(257, ServerCrashReportsRequest, Compressible, No) \
    X(258, ServerCrashReportsResponse, Compressible, No) \
    X(259, DeleteServerCrashReportsRequest, Compressible, No, ErrorResponse(DeleteServerCrashReportsResponse)) \
    X(260, DeleteServerCrashReportsResponse, Compressible, No) \
    X(261, SetRemoteControlEnabledRequest, Compressible, No, ErrorResponse(SetRemoteControlEnabledResponse)) \
    X(262, SetRemoteControlEnabledResponse, Compressible, No) \
    X(263, RemoteControlEnabledEvent, Compressible, No) \
    X(264, SetIssueAssigneesRequest, Compressible, No, ErrorResponse(SetIssueAssigneesResponse)) \
    X(265, SetIssueAssigneesResponse, Compressible, No) \
    X(266, SetAttachmentFileChecksumRequest, Compressible, No, ErrorResponse(SetAttachmentFileChecksumResponse)) \
    X(267, SetAttachmentFileChecksumResponse, Compressible, No) \
    X(268, SetIdleStateRequest, Compressible, Yes, ErrorResponse(SetIdleStateResponse)) \
    X(269, SetIdleStateResponse, Compressible, Yes) \
    X(270, SetPresenceStatusRequest, Compressible, Yes, ErrorResponse(SetPresenceStatusResponse)) \
    X(271, SetPresenceStatusResponse, Compressible, Yes) \
    X(272, SetUserIntercomSummaryRequest, Compressible, No, ErrorResponse(SetUserIntercomSummaryResponse)) \
    X(273, SetUserIntercomSummaryResponse, Compressible, No) \
    X(274, SetTextMessageUserReactionRequest, Compressible, No, ErrorResponse(SetTextMessageUserReactionResponse)) \
    X(275, SetTextMessageUserReactionResponse, Compressible, No) \
    X(276, SetTextMessageTypeRequest, Compressible, No, ErrorResponse(SetTextMessageTypeResponse)) \
    X(277, SetTextMessageTypeResponse, Compressible, No) \
    X(278, SetTextMessagePriorityRequest, Compressible, No, ErrorResponse(SetTextMessagePriorityResponse)) \
    X(279, SetTextMessagePriorityResponse, Compressible, No) \
    X(280, SetIssueTypeRequest, Compressible, No, ErrorResponse(SetIssueTypeResponse)) \
    X(281, SetIssueTypeResponse, Compressible, No) \
    X(282, SetIssueStatusRequest, Compressible, No, ErrorResponse(SetIssueStatusResponse)) \
    X(283, SetIssueStatusResponse, Compressible, No) \
    X(284, SetMeetingDateTimeDurationRequest, Compressible, No, ErrorResponse(SetMeetingDateTimeDurationResponse)) \
    X(285, SetMeetingDateTimeDurationResponse, Compressible, No) \
    X(286, UserSessionInfosRequest, Compressible, Yes) \
    X(287, UserSessionInfosResponse, Compressible, Yes) \
    X(288, DeleteUserSessionRequest, Compressible, Yes, ErrorResponse(DeleteUserSessionResponse)) \
    X(289, DeleteUserSessionResponse, Compressible, Yes) \
    X(290, UserSessionCreatedEvent, Compressible, Yes) \
    X(291, UserSessionDeletedEvent, Compressible, Yes) \
    X(292, UserSessionInfoUpdatedEvent, Compressible, Yes) \
    X(293, BasicPublicRoomPermissionsRequest, Compressible, Yes) \
    X(294, BasicPublicRoomPermissionsResponse, Compressible, No) \
    X(295, SetBasicPublicRoomPermissionsRequest, Compressible, Yes, ErrorResponse(SetBasicPublicRoomPermissionsResponse)) \
    X(296, SetBasicPublicRoomPermissionsResponse, Compressible, Yes) \
    X(297, BasicPublicRoomPermissionsChangedEvent, Compressible, No) \
    X(298, SetSpecificRoomPermissionsRequest, Compressible, No, ErrorResponse(SetSpecificRoomPermissionsResponse)) \
    X(299, SetSpecificRoomPermissionsResponse, Compressible, No) \
    X(300, SetPersonalGlobalPermissionsRequest, Compressible, No, ErrorResponse(SetPersonalGlobalPermissionsResponse)) \
    X(301, SetPersonalGlobalPermissionsResponse, Compressible, No) \
    X(302, SetPersonalRoomPermissionsRequest, Compressible, No, ErrorResponse(SetPersonalRoomPermissionsResponse)) \
    X(303, SetPersonalRoomPermissionsResponse, Compressible, No) \
    X(304, ForceUserToChangeItsPasswordRequest, Compressible, No) \
    X(305, ForceUserToChangeItsPasswordResponse, Compressible, No) \
    X(306, BasicPrivateRoomPermissionsRequest, Compressible, Yes) \
    X(307, BasicPrivateRoomPermissionsResponse, Compressible, No) \
    X(308, SetBasicPrivateRoomPermissionsRequest, Compressible, Yes, ErrorResponse(SetBasicPrivateRoomPermissionsResponse)) \
    X(309, SetBasicPrivateRoomPermissionsResponse, Compressible, Yes) \
    X(310, BasicPrivateRoomPermissionsChangedEvent, Compressible, No) \
    X(311, KeyFrameForScreenSharingRequiredRequest, Compressible, No) \
    X(312, KeyFrameForScreenSharingRequiredResponse, Compressible, No) \
    X(313, KeyFrameForScreenSharingRequiredEvent, Compressible, No) \
    X(319, DirectoryServerOptionsRequest, Compressible, No) \
    X(320, DirectoryServerOptionsResponse, Compressible, No) \
    X(321, SetDirectoryServerOptionsRequest, Compressible, No) \
    X(322, SetDirectoryServerOptionsResponse, Compressible, No) \
    X(323, DirectoryServerOptionsChangedEvent, Compressible, No) \
    X(324, ServerSslOptionsRequest, Compressible, Yes) \
    X(325, ServerSslOptionsResponse, Compressible, Yes, NotForLogs) \
    X(326, SetServerSslOptionsRequest, Compressible, Yes, NotForLogs) \
    X(327, SetServerSslOptionsResponse, Compressible, Yes) \
    X(328, ServerSslOptionsChangedEvent, Compressible, No) \
    X(329, PushNotificationOptionsRequest, Compressible, Yes) \
    X(330, PushNotificationOptionsResponse, Compressible, Yes) \
    X(331, SetPushNotificationOptionsRequest, Compressible, Yes) \
    X(332, SetPushNotificationOptionsResponse, Compressible, Yes) \
    X(333, PushNotificationOptionsChangedEvent, Compressible, No) \
    X(334, TestPushNotificationRequest, Compressible, Yes) \
    X(335, TestPushNotificationResponse, Compressible, Yes) \
    X(336, SmtpServerOptionsRequest, Compressible, Yes) \
    X(337, SmtpServerOptionsResponse, Compressible, Yes, NotForLogs) \
    X(338, SetSmtpServerOptionsRequest, Compressible, Yes, NotForLogs) \
    X(339, SetSmtpServerOptionsResponse, Compressible, Yes) \
    X(340, SmtpServerOptionsChangedEvent, Compressible, No) \
    X(341, SendTestEmailRequest, Compressible, No) \
    X(342, SendTestEmailResponse, Compressible, No) \
    X(343, UserSelfRegistrationOptionsRequest, Compressible, Yes) \
    X(344, UserSelfRegistrationOptionsResponse, Compressible, Yes) \
    X(345, SetUserSelfRegistrationOptionsRequest, Compressible, Yes) \
    X(346, SetUserSelfRegistrationOptionsResponse, Compressible, Yes) \
    X(347, UserSelfRegistrationOptionsChangedEvent, Compressible, No) \
    X(348, UserSelfRegistrationRequirementsRequest, Compressible, Yes) \
    X(349, UserSelfRegistrationRequirementsResponse, Compressible, Yes) \
    X(350, UserSelfRegistrationRequest, Compressible, Yes, NotForLogs) \
    X(351, UserSelfRegistrationResponse, Compressible, Yes) \
    X(352, SendEmailAddressVerificationCodeRequest, Compressible, Yes) \
    X(353, SendEmailAddressVerificationCodeResponse, Compressible, Yes) \
    X(354, CheckEmailAddressVerificationCodeRequest, Compressible, Yes, NotForLogs) \
    X(355, CheckEmailAddressVerificationCodeResponse, Compressible, Yes) \
    X(356, BroadcastTextMessageRequest, Compressible, No) \
    X(357, BroadcastTextMessageResponse, Compressible, No) \
    X(360, ClearChatHistoryRequest, Compressible, No) \
    X(361, ClearChatHistoryResponse, Compressible, No) \
    X(362, ImportUsersRequest, Compressible, Yes) \
    X(363, ImportUsersResponse, Compressible, Yes) \
    X(364, SetAutoAddNewUsersToRoomRequest, Compressible, No) \
    X(365, SetAutoAddNewUsersToRoomResponse, Compressible, No) \
    X(366, SetCanUsersSelfAddToRoomRequest, Compressible, No) \
    X(367, SetCanUsersSelfAddToRoomResponse, Compressible, No) \
    X(368, SetCanUsersSelfRemoveFromRoomRequest, Compressible, No) \
    X(369, SetCanUsersSelfRemoveFromRoomResponse, Compressible, No) \
    X(370, ClonePublicRoomRequest, Compressible, No) \
    X(371, ClonePublicRoomResponse, Compressible, No) \
    X(372, AddUserToPublicRoomsRequest, Compressible, No, ErrorResponse(AddUserToPublicRoomsResponse)) \
    X(373, AddUserToPublicRoomsResponse, Compressible, No) \
    X(374, MoveAttachmentToAnotherTextMessageRequest, Compressible, No) \
    X(375, MoveAttachmentToAnotherTextMessageResponse, Compressible, No) \
    X(376, TextMessagesInRoomRequest, Compressible, No) \
    X(377, TextMessagesInRoomResponse, Compressible, No) \
    X(378, TransmitVideoFrameRequest, NeverCompressed, No) \
    X(379, TransmitVideoFrameResponse, Compressible, No) \
    X(380, VideoFrameEvent, NeverCompressed, No)

// Column values turned into C++ by token pasting: ..._COMPRESSIBLE_##compression.
#define CLIENT_SERVER_PROTOCOL_COMPRESSIBLE_Compressible true
// The compression column is pasted as written, since an operand of ## is not macro-expanded first,
// and the pasted name is then rescanned. The row with id 20, UserPictureResponse with
// NeverCompressed, gives CLIENT_SERVER_PROTOCOL_COMPRESSIBLE_NeverCompressed and so false, while
// HandshakeRequest's Compressible gives true. Only these two spellings have a definition. Any
// other word in that column pastes to a name defined nowhere, which is left in the expansion as an
// unknown identifier instead of a bool.
#define CLIENT_SERVER_PROTOCOL_COMPRESSIBLE_NeverCompressed false
// The built column works the same way: the row with id 1, HandshakeRequest, has Yes and pastes to
// CLIENT_SERVER_PROTOCOL_BUILT_Yes, that is true. The result is a literal, so it is a constant
// expression and can stand wherever the language needs one, such as an if constexpr condition or a
// static_assert, inside whatever X the list is expanded with.
#define CLIENT_SERVER_PROTOCOL_BUILT_Yes true
// The row with id 18, UserPicturesChecksumResponse, has No and pastes to false. Yes and No are the
// only defined spellings, so lowercase yes or a word such as True pastes to an undefined name.
// Turning a row's No into Yes changes only this literal for its type; the id, the name and the
// marks stay as they were, so a type's wire id does not depend on whether its class is built.
#define CLIENT_SERVER_PROTOCOL_BUILT_No false

// Applies F to each mark of a row (at most two): CLIENT_SERVER_PROTOCOL_EACH_MARK(F, __VA_ARGS__).
#define CLIENT_SERVER_PROTOCOL_EACH_MARK(F, ...) __VA_OPT__(CLIENT_SERVER_PROTOCOL_EACH_MARK_1(F, __VA_ARGS__))
// Walks the first mark: emits F(mark) for the first trailing argument and, only when a second mark
// follows, hands that one to EACH_MARK_2. The entry macro reaches here only through __VA_OPT__, so
// a row with no marks expands to nothing and F is never called. A row with one mark calls F once,
// with the __VA_OPT__ here staying empty because nothing follows mark. This relies on __VA_OPT__
// and on a variadic macro taking zero variadic arguments, both in C++20. Row 234 gives
// F(NotForLogs) then EACH_MARK_2(F, ErrorResponse(SetPushNotificationEncryptionKeyResponse)).
#define CLIENT_SERVER_PROTOCOL_EACH_MARK_1(F, mark, ...) F(mark) __VA_OPT__(CLIENT_SERVER_PROTOCOL_EACH_MARK_2(F, __VA_ARGS__))
// Takes F and exactly one mark with no variadic parameter. A row with three marks therefore calls
// this with three arguments instead of two and stops with a preprocessor error about the argument
// count; that is what holds a row to two marks. A macro is not expanded again inside its own
// expansion, so the walk needs one macro per position. ErrorResponse(Class) arrives as a single
// argument and reaches F with its parentheses intact.
#define CLIENT_SERVER_PROTOCOL_EACH_MARK_2(F, mark) F(mark)
// A mark turned into C++ by token pasting: ..._NOT_FOR_LOGS_##mark gives
// "|| true" for NotForLogs and nothing for any other mark; ..._ERROR_RESPONSE_##mark
// gives "return NetworkMessageType::Class;" for ErrorResponse(Class) only.
#define CLIENT_SERVER_PROTOCOL_NOT_FOR_LOGS_NotForLogs || true
// Pasting touches only the first token of the mark, so ErrorResponse(Class) becomes
// CLIENT_SERVER_PROTOCOL_NOT_FOR_LOGS_ErrorResponse followed by (Class), which this function-like
// definition consumes and replaces with nothing. A boolean expression written before the pasted
// marks therefore keeps its value unless NotForLogs appends || true. For id 8, LoginResponse,
// false becomes false || true. For id 7, whose only mark is ErrorResponse(LoginResponse), it stays
// false. Row 234, with both marks, yields || true once.
#define CLIENT_SERVER_PROTOCOL_NOT_FOR_LOGS_ErrorResponse(Class)
#define CLIENT_SERVER_PROTOCOL_ERROR_RESPONSE_NotForLogs
// The mirror of the NotForLogs pair: here NotForLogs pastes to nothing, and ErrorResponse(Class)
// pastes to a return statement naming Class as a NetworkMessageType enumerator, so Class has to be
// a row of the list. For id 7 the result is return NetworkMessageType::LoginResponse;. For id 234
// the NotForLogs mark drops out and only the return remains. A row without marks emits nothing, so
// whatever follows the pasted marks decides the result for it. Ending in a semicolon, the result
// works only as a statement, never inside an expression.
#define CLIENT_SERVER_PROTOCOL_ERROR_RESPONSE_ErrorResponse(Class) return NetworkMessageType::Class;
