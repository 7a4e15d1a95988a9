/*
 * Builds sample text message and text message property messages for the protocol tests.
 * filledMessages returns one instance of each of the 30 classes with their fields set, each
 * request followed by its response under the same request id. nullMessages returns
 * default-constructed instances of the same classes in the same order. The samples share one
 * TextMessage, one properties blob and one recipients value, so tests can compare what they read
 * back against these helpers. Tests index into filledMessages and count its entries, so its order
 * and length are part of what callers rely on.
 */
#pragma once

#include "client_server_protocol/room/clear_chat_history_request.h"
#include "client_server_protocol/text_message/broadcast_text_message_request.h"
#include "client_server_protocol/text_message/create_text_message_request.h"
#include "client_server_protocol/text_message/create_text_message_response.h"
#include "client_server_protocol/text_message/delete_text_message_request.h"
#include "client_server_protocol/text_message/set_issue_assignees_request.h"
#include "client_server_protocol/text_message/set_issue_status_request.h"
#include "client_server_protocol/text_message/set_issue_type_request.h"
#include "client_server_protocol/text_message/set_meeting_date_time_duration_request.h"
#include "client_server_protocol/text_message/set_text_message_priority_request.h"
#include "client_server_protocol/text_message/set_text_message_type_request.h"
#include "client_server_protocol/text_message/set_text_message_user_reaction_request.h"
#include "client_server_protocol/text_message/set_text_messages_read_timestamps_request.h"
#include "client_server_protocol/text_message/text_message_created_event.h"
#include "client_server_protocol/text_message/text_message_deleted_event.h"
#include "client_server_protocol/text_message/text_message_updated_event.h"
#include "client_server_protocol/text_message/typing_state_broadcast.h"
#include "client_server_protocol/text_message/update_text_message_request.h"
#include "client_server_protocol/text_message/update_text_message_response.h"

#include <QtCore/QList>

#include <memory>

// Samples of the text message and text message property messages, for the
// lists of network_message_samples.h.
namespace text_message_message_samples {

// The properties get assignees and a last-edit time, so the serialized TextMessage inside the
// created and updated events carries a non-empty properties part rather than defaults.
inline TextMessage sampleTextMessage()
{
    TextMessageProperties properties;
    properties.setIssueAssignees(FlatSet<qint64>{3, 9});
    properties.setLastEditedUtcMillis(1700000000500);
    return TextMessage(41, 7, 11, 0, TextMessageType::Issue, TextMarkupType::TextMarkdown, QStringLiteral("Hello, room"),
                       properties, 1700000000000, 1700000000900);
}

// A properties blob that is no TextMessageProperties form: the messages carry
// it unparsed.
inline QByteArray samplePropertiesBlob()
{
    // Six bytes, which is why the request rows print a properties length of 6. The requests carry
    // properties unparsed, so even bytes that are no properties form must come back unchanged, as
    // BroadcastRecipientsAreReadBack checks.
    return QByteArray::fromHex("00ff10207fee");
}

inline TextMessageBroadcastRecipients sampleRecipients()
{
    // User ids are given as 9, 3, and BroadcastRecipientsAreReadBack expects that order back, so
    // the recipients keep list order instead of sorting. That test also expects isSendToAllRooms
    // to read back true.
    return TextMessageBroadcastRecipients({9, 3}, false, {4}, true);
}

// Order matters: BroadcastRecipientsAreReadBack takes entry 10 as the BroadcastTextMessageRequest,
// and EveryClassRoundTrips expects exactly 30 entries before the null ones. FromArgsOfToArgs needs
// a switch case for each class listed here.
inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> filledMessages()
{
    using namespace client_server_protocol;
    // Every response except CreateTextMessageResponse gets this error rather than a default one,
    // so the round trips exercise a non-empty error element. CreateTextMessageResponse takes the
    // created id 41 instead.
    const ResponseError error(ResponseErrorCode::ClientError, QStringLiteral("No such text message."));
    return {
        std::make_shared<CreateTextMessageRequest>(198, 11, 40, TextMessageType::Meeting, TextMarkupType::TextMarkdown,
                                                   QStringLiteral("**Stand-up** ✓"), samplePropertiesBlob()),
        std::make_shared<CreateTextMessageResponse>(198, 41),
        std::make_shared<UpdateTextMessageRequest>(200, 41, TextMessageType::Issue, TextMarkupType::TextHtml,
                                                   QStringLiteral("<b>edited</b>"), samplePropertiesBlob()),
        std::make_shared<UpdateTextMessageResponse>(200, error),
        std::make_shared<DeleteTextMessageRequest>(202, 41),
        std::make_shared<DeleteTextMessageResponse>(202, error),
        std::make_shared<TextMessageCreatedEvent>(sampleTextMessage()),
        std::make_shared<TextMessageUpdatedEvent>(sampleTextMessage()),
        std::make_shared<TextMessageDeletedEvent>(41),
        std::make_shared<TypingStateBroadcast>(7, 11, true, 41),
        std::make_shared<BroadcastTextMessageRequest>(356, sampleRecipients(), TextMessageType::Regular,
                                                      TextMarkupType::TextPlain, QStringLiteral("Server restarts at 6"),
                                                      samplePropertiesBlob()),
        std::make_shared<BroadcastTextMessageResponse>(356, error),
        std::make_shared<ClearChatHistoryRequest>(360, 11, TimeRange(1700000000000, 1700086400000)),
        std::make_shared<ClearChatHistoryResponse>(360, error),
        std::make_shared<SetTextMessagesReadTimestampsRequest>(232, QList<qint64>{41, 40},
                                                               QList<qint64>{1700000000100, 1700000000200}),
        std::make_shared<SetTextMessagesReadTimestampsResponse>(232, error),
        std::make_shared<SetIssueAssigneesRequest>(264, 41, FlatSet<qint64>{9, 3}),
        std::make_shared<SetIssueAssigneesResponse>(264, error),
        std::make_shared<SetTextMessageUserReactionRequest>(274, 41, QStringLiteral("👍")),
        std::make_shared<SetTextMessageUserReactionResponse>(274, error),
        std::make_shared<SetTextMessageTypeRequest>(276, 41, TextMessageType::Issue),
        std::make_shared<SetTextMessageTypeResponse>(276, error),
        std::make_shared<SetTextMessagePriorityRequest>(278, 41, TextMessagePriority::Blocker),
        std::make_shared<SetTextMessagePriorityResponse>(278, error),
        std::make_shared<SetIssueTypeRequest>(280, 41, IssueType::MergeRequest),
        std::make_shared<SetIssueTypeResponse>(280, error),
        std::make_shared<SetIssueStatusRequest>(282, 41, IssueStatus::Declined),
        std::make_shared<SetIssueStatusResponse>(282, error),
        std::make_shared<SetMeetingDateTimeDurationRequest>(284, 41, DateTimeDuration(1700000000000, 3600000)),
        std::make_shared<SetMeetingDateTimeDurationResponse>(284, error),
    };
}

// The same 30 classes in the same order as filledMessages, each default-constructed so that isNull
// is true. EveryClassRoundTrips checks the null state by position, so both lists must grow
// together.
inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> nullMessages()
{
    using namespace client_server_protocol;
    return {
        std::make_shared<CreateTextMessageRequest>(),
        std::make_shared<CreateTextMessageResponse>(),
        std::make_shared<UpdateTextMessageRequest>(),
        std::make_shared<UpdateTextMessageResponse>(),
        std::make_shared<DeleteTextMessageRequest>(),
        std::make_shared<DeleteTextMessageResponse>(),
        std::make_shared<TextMessageCreatedEvent>(),
        std::make_shared<TextMessageUpdatedEvent>(),
        std::make_shared<TextMessageDeletedEvent>(),
        std::make_shared<TypingStateBroadcast>(),
        std::make_shared<BroadcastTextMessageRequest>(),
        std::make_shared<BroadcastTextMessageResponse>(),
        std::make_shared<ClearChatHistoryRequest>(),
        std::make_shared<ClearChatHistoryResponse>(),
        std::make_shared<SetTextMessagesReadTimestampsRequest>(),
        std::make_shared<SetTextMessagesReadTimestampsResponse>(),
        std::make_shared<SetIssueAssigneesRequest>(),
        std::make_shared<SetIssueAssigneesResponse>(),
        std::make_shared<SetTextMessageUserReactionRequest>(),
        std::make_shared<SetTextMessageUserReactionResponse>(),
        std::make_shared<SetTextMessageTypeRequest>(),
        std::make_shared<SetTextMessageTypeResponse>(),
        std::make_shared<SetTextMessagePriorityRequest>(),
        std::make_shared<SetTextMessagePriorityResponse>(),
        std::make_shared<SetIssueTypeRequest>(),
        std::make_shared<SetIssueTypeResponse>(),
        std::make_shared<SetIssueStatusRequest>(),
        std::make_shared<SetIssueStatusResponse>(),
        std::make_shared<SetMeetingDateTimeDurationRequest>(),
        std::make_shared<SetMeetingDateTimeDurationResponse>(),
    };
}

} // namespace text_message_message_samples
