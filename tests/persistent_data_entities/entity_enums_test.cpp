/*
 * Builds one table of cases, one per enumeration of the persistent entities, and feeds each case
 * to checkClosedSet inside a single test. Each case comes from closedSetCase, templated on the
 * enumeration and its underlying integer type. It takes the enumeration's name, its members as
 * number and name pairs, numbers that must not be members, the number a non-member falls back to,
 * and two log prefixes. The LocalDataItemDataType test in this suite shows what the last three
 * mean for one enumeration: fromInt(3) yields Undefined with an "Unexpected value:" line, and
 * naming a raw 200 logs "Unexpected m_value:".
 */
#include "persistent_data_entities/attachment/attachment_download_task_state.h"
#include "persistent_data_entities/attachment/attachment_state.h"
#include "persistent_data_entities/attachment/attachment_upload_task_state.h"
#include "persistent_data_entities/local_data/local_data_item_data_type.h"
#include "persistent_data_entities/media/video_coding_format.h"
#include "persistent_data_entities/permissions/permission_state.h"
#include "persistent_data_entities/presence/presence_status.h"
#include "persistent_data_entities/room/room_type.h"
#include "persistent_data_entities/server_property/server_property_type.h"
#include "persistent_data_entities/session/client_type.h"
#include "persistent_data_entities/text_message/issue_status.h"
#include "persistent_data_entities/text_message/issue_type.h"
#include "persistent_data_entities/text_message/text_markup_type.h"
#include "persistent_data_entities/text_message/text_message_priority.h"
#include "persistent_data_entities/text_message/text_message_type.h"
#include "persistent_data_entities/user/user_property_key.h"
#include "persistent_data_entities/user/user_status.h"

#include "closed_set_check.h"

#include <gtest/gtest.h>

namespace {

// Every enumeration of the entities whose numbers are stored or sent: the
// numbers and names are the contract, and so are the log lines and fallbacks
// for a number that is not a member.
std::vector<ClosedSetCase> entityEnumCases()
{
    // The non-member numbers sit at the edges of each numbering. They include gaps between members
    // (4 in PresenceStatus, 5 in ServerPropertyType, 6 in IssueStatus, 2 to 4 and others in
    // AttachmentState), the number one past the last member, -1, and limits of the underlying type
    // such as 127 for qint8 and 255 for quint8. TextMessageType is qint16 because its members 256
    // and 512 do not fit a byte; its probes 255, 257 and 768 sit beside and between them, and -300
    // lies below any byte.
    return {
        closedSetCase<RoomType, qint8>("RoomType", {{0, "Private"}, {1, "Public"}}, {2, -1, 127}, 0,
                                       "Unexpected value:", "Unexpected m_value:"),
        closedSetCase<UserStatus, qint8>("UserStatus", {{0, "Active"}, {1, "Suspended"}, {2, "DeletionInProgress"}},
                                         {3, -1}, 1, "Unexpected intValue:", "Unexpected m_value:"),
        closedSetCase<PresenceStatus, qint8>("PresenceStatus",
                                             {{0, "Undefined"},
                                              {1, "Offline"},
                                              {2, "Available"},
                                              {3, "Away"},
                                              {5, "BusyWorking"},
                                              {6, "Sleeping"},
                                              {7, "BusyMeeting"}},
                                             {4, 8, -3}, 0, "Unexpected intValue:", "Unhandled case:"),
        closedSetCase<ServerPropertyType, quint8>("ServerPropertyType",
                                                  {{0, "Undefined"},
                                                   {1, "BasicGlobalPermissions"},
                                                   {2, "WebApiAccessTokens"},
                                                   {3, "BasicPublicRoomPermissions"},
                                                   {4, "BasicPrivateRoomPermissions"},
                                                   {6, "ServerSslOptions"},
                                                   {7, "PushNotificationOptions"},
                                                   {8, "DirectoryServerOptions"},
                                                   {9, "SmtpServerOptions"},
                                                   {10, "UserSelfRegistrationOptions"},
                                                   {11, "KestroServerId"},
                                                   {12, "SelfSignedSslCertificateOptions"}},
                                                  {5, 13, 255, -1}, 0, "Unexpected value:", "Unexpected m_value:"),
        closedSetCase<AttachmentState, qint8>("AttachmentState",
                                              {{1, "Initial"},
                                               {5, "ChecksumCalculationOnClientSideInProgress"},
                                               {7, "ChecksumCalculationOnClientSideFailed"},
                                               {8, "UploadFromClientToServerInProgress"},
                                               {9, "UploadFromClientToServerFailed"},
                                               {12, "ChecksumVerificationOnServerSideInProgress"},
                                               {13, "ChecksumVerificationOnServerSideMismatch"},
                                               {14, "ChecksumVerificationOnServerSideFailed"},
                                               {15, "ReadyForDownloadFromServerToClient"}},
                                              {0, 2, 3, 4, 6, 10, 11, 16, -1}, 1, "Unexpected intValue:",
                                              "Unexpected m_value:"),
        closedSetCase<AttachmentUploadTaskState, qint8>("AttachmentUploadTaskState", {{1, "Active"}, {2, "Paused"}},
                                                        {0, 3}, 1, "Unexpected value:", "Unexpected m_value:"),
        closedSetCase<AttachmentDownloadTaskState, qint8>("AttachmentDownloadTaskState",
                                                          {{1, "Active"}, {2, "Paused"}, {3, "Completed"}}, {0, 4}, 1,
                                                          "Unexpected value:", "Unexpected m_value:"),
        closedSetCase<PermissionState, qint8>("PermissionState", {{0, "Denied"}, {1, "Granted"}, {2, "Inherited"}},
                                              {3, -1}, 2, "Unexpected intValue:", "Unexpected m_value:"),
        closedSetCase<TextMessageType, qint16>("TextMessageType", {{0, "Regular"}, {256, "Issue"}, {512, "Meeting"}},
                                               {1, 2, 255, 257, 768, -1, -300}, 0, "Unexpected value:",
                                               "Unexpected m_value:"),
        closedSetCase<TextMarkupType, qint8>(
            "TextMarkupType", {{1, "TextPlain"}, {2, "TextHtml"}, {3, "TextMarkdown"}, {4, "TextCode"}, {5, "TextLatex"}},
            {0, 6, -1, 200}, 1, "Unexpected value:", "Unexpected m_value:"),
        closedSetCase<TextMessagePriority, qint8>(
            "TextMessagePriority",
            {{0, "Blocker"}, {1, "Critical"}, {2, "High"}, {3, "Normal"}, {4, "Low"}, {5, "Trivial"}}, {6, 9, -1}, 3,
            "Unexpected value:", "Unexpected m_value:"),
        closedSetCase<IssueType, qint8>("IssueType",
                                        {{1, "Task"},
                                         {2, "Subtask"},
                                         {3, "Bug"},
                                         {4, "Epic"},
                                         {5, "Story"},
                                         {6, "FeatureRequest"},
                                         {7, "MergeRequest"}},
                                        {0, 8, -1}, 1, "Unexpected value:", "Unexpected m_value:"),
        closedSetCase<IssueStatus, qint8>(
            "IssueStatus",
            {{1, "Backlog"}, {2, "ToDo"}, {3, "InProgress"}, {4, "ToVerify"}, {5, "Done"}, {7, "Declined"}},
            {0, 6, 8, -1}, 1, "Unexpected value:", "Unexpected m_value:"),
        closedSetCase<ClientType, qint8>("ClientType",
                                         {{0, "Unknown"},
                                          {1, "Windows"},
                                          {2, "MacOS"},
                                          {3, "LinuxDesktop"},
                                          {4, "Android"},
                                          {5, "iOS"},
                                          {6, "Web"}},
                                         {7, -1, 100}, 0, "Unexpected intValue:", "Unexpected m_value:"),
        closedSetCase<VideoCodingFormat, qint8>("VideoCodingFormat",
                                                {{0, "Undefined"}, {1, "H264"}, {2, "H265"}, {3, "VP9"}}, {4, -1}, 0,
                                                "Unexpected intValue:", "Unhandled case:"),
        closedSetCase<LocalDataItemDataType, quint8>(
            "LocalDataItemDataType", {{0, "Undefined"}, {1, "TextMessagesReadTimestamps"}, {2, "StorageCache"}},
            {3, 255, -1}, 0, "Unexpected value:", "Unexpected m_value:"),
        closedSetCase<UserPropertyKey, qint16>("UserPropertyKey",
                                               {{0, "Undefined"},
                                                {1, "Title"},
                                                {2, "FirstName"},
                                                {3, "MiddleName"},
                                                {4, "LastName"},
                                                {5, "Nickname"},
                                                {6, "DateOfBirth"},
                                                {7, "JobTitle"},
                                                {8, "JobDepartment"},
                                                {9, "JobDescription"},
                                                {10, "PhoneNumbers"},
                                                {11, "EmailAddresses"},
                                                {12, "SocialProfileUrls"},
                                                {13, "PostalAddresses"},
                                                {14, "PersonalGlobalPermissions"},
                                                {15, "IsUserForcedToChangeItsPassword"},
                                                {16, "IsUserFromDirectoryServer"},
                                                {17, "UserAvatar"}},
                                               {18, -1, 1000}, 0, "Unexpected intValue:", "Unexpected m_value:"),
    };
}

// Every enumeration runs inside this one test, so a failure reports this test's name whichever
// enumeration broke. The name string given first to each case is the only per-enumeration label
// handed to the check, so it must stay distinct and match the enumeration.
TEST(EntityEnums, MembersFallbacksAndNames)
{
    // entityEnumCases returns a new vector on each call. The range-for binds that temporary for
    // the whole loop, so the const references to its cases stay valid until the loop ends.
    for (const ClosedSetCase &c : entityEnumCases()) {
        // The fallback argument is not always zero. It is 1 for UserStatus (Suspended) and for
        // every enumeration here whose numbering starts at 1, 2 for PermissionState (Inherited)
        // and 3 for TextMessagePriority (Normal). The log prefixes also vary. On the conversion
        // side the message is either "Unexpected value:" or "Unexpected intValue:". PresenceStatus
        // and VideoCodingFormat expect "Unhandled case:" where the others expect "Unexpected
        // m_value:".
        checkClosedSet(c);
    }
}

} // namespace
