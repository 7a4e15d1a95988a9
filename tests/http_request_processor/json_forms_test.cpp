// The JSON forms of the entities and the reply value of the web API.

#include "http_request_processor/impl/json_forms.h"
#include "http_request_processor/impl/json_response.h"

#include "qstring_printer.h"

#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/attachment/attachment_set.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/user/user.h"
#include "web_server_kit/http_server_core/http_response.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace {

namespace web = http_request_processor_impl;

// 2^53 + 1 is 9007199254740993, which a double rounds to 9007199254740992; ids and times use it to
// prove that the forms keep 64-bit integers exact.
constexpr qint64 kBigId = (qint64(1) << 53) + 1; // not representable as a double

// Round-trips through text, so every comparison sees a large number exactly as a client parsing
// the reply would.
QJsonObject reparsed(const QJsonObject &json)
{
    // What a client reads: the text, parsed again.
    return QJsonDocument::fromJson(QJsonDocument(json).toJson()).object();
}

// Every attachment has room 7, file name "f<id>.pdf", size 1234, created 100 and modified 200; the
// checksum defaults to empty.
Attachment makeAttachment(qint64 id, qint64 textMessageId, AttachmentState state, const QByteArray &checksum = {})
{
    return Attachment(id, textMessageId, 7, state, QStringLiteral("f%1.pdf").arg(id), 1234, checksum,
                      AttachmentProperties(true), 100, 200);
}

TEST(JsonFormsTest, EntityFormsTable)
{
    TextMessageProperties issueProperties;
    issueProperties.setIssueType(IssueType::Bug);
    issueProperties.setIssueStatus(IssueStatus::InProgress);
    // The set is built with kBigId first, but the expected JSON lists the assignees as [3,
    // kBigId], in ascending order.
    issueProperties.setIssueAssignees(FlatSet<qint64>({kBigId, 3}));
    // Inserted for user 5 first, yet the expected readTimestamps list user 2 before user 5.
    issueProperties.textMessageReadTimestamps().insert(5, 555);
    issueProperties.textMessageReadTimestamps().insert(2, 222);
    issueProperties.setLastEditedUtcMillis(777);

    TextMessageProperties meetingProperties;
    // Becomes timeUtc kBigId and duration 3600000 in the meeting form.
    meetingProperties.setDateTimeDuration(DateTimeDuration(kBigId, 3600000));

    // The 20 raw bytes are expected back as the 40-character lowercase hex string.
    const QByteArray checksum = QByteArray::fromHex("00112233445566778899aabbccddeeff00112233");
    // Only attachments 1 and 4 belong to message kBigId and are ready, so the issue lists those
    // two; attachment 2 is still uploading and attachment 3 belongs to message 99.
    const AttachmentSet attachments({makeAttachment(1, kBigId, AttachmentState::ReadyForDownloadFromServerToClient, checksum),
                                     makeAttachment(2, kBigId, AttachmentState::UploadFromClientToServerInProgress),
                                     makeAttachment(3, 99, AttachmentState::ReadyForDownloadFromServerToClient),
                                     makeAttachment(4, kBigId, AttachmentState::ReadyForDownloadFromServerToClient)});

    const QJsonObject firstAttachment{{"attachmentId", 1},
                                      {"textMessageId", kBigId},
                                      {"roomId", 7},
                                      {"attachmentState", "ReadyForDownloadFromServerToClient"},
                                      {"fileName", "f1.pdf"},
                                      {"fileSize", 1234},
                                      {"fileChecksum", "00112233445566778899aabbccddeeff00112233"},
                                      {"hasThumbnail", true},
                                      {"createdUtc", 100},
                                      {"lastModifiedUtc", 200}};
    // The fourth attachment differs only in id and file name, and its empty checksum becomes "".
    QJsonObject fourthAttachment = firstAttachment;
    fourthAttachment["attachmentId"] = 4;
    fourthAttachment["fileName"] = "f4.pdf";
    fourthAttachment["fileChecksum"] = "";

    // Fields shared by every expected message; commentCount 3 is the third argument given to
    // textMessageToJson, not a field of the message.
    const auto messageJson = [](qint64 id, const char *type, const QJsonArray &readTimestamps, qint64 lastEdited,
                                const QJsonArray &attachmentsJson) {
        return QJsonObject{{"messageId", id},          {"userId", 4},
                           {"roomId", 7},              {"markupType", "TextPlain"},
                           {"text", "hi"},             {"priority", "Normal"},
                           {"messageType", type},      {"parentMessageId", 0},
                           {"readTimestamps", readTimestamps},
                           {"createdUtc", 10},         {"lastModifiedUtc", 20},
                           {"lastEditedUtc", lastEdited}, {"attachments", attachmentsJson},
                           {"commentCount", 3}};
    };
    // Each message is by user 4 in room 7 with parent 0, created 10 and modified 20, which match
    // the fixed fields of messageJson.
    const auto message = [](qint64 id, TextMessageType type, const TextMessageProperties &properties) {
        return TextMessage(id, 4, 7, 0, type, TextMarkupType::TextPlain, QStringLiteral("hi"), properties, 10, 20);
    };

    QJsonObject issueJson = messageJson(kBigId, "Issue",
                                        QJsonArray{QJsonObject{{"userId", 2}, {"readUtc", 222}},
                                                   QJsonObject{{"userId", 5}, {"readUtc", 555}}},
                                        777, QJsonArray{firstAttachment, fourthAttachment});
    issueJson["issueProperties"] = QJsonObject{{"type", "Bug"}, {"status", "InProgress"}, {"assignees", QJsonArray{3, kBigId}}};
    QJsonObject meetingJson = messageJson(8, "Meeting", {}, 0, {});
    meetingJson["meetingProperties"] = QJsonObject{{"timeUtc", kBigId}, {"duration", 3600000}};
    // A meeting with no time set still carries meetingProperties, with zeros rather than missing
    // members.
    QJsonObject unsetMeetingJson = messageJson(9, "Meeting", {}, 0, {});
    unsetMeetingJson["meetingProperties"] = QJsonObject{{"timeUtc", 0}, {"duration", 0}};

    struct Case
    {
        const char *name;
        QJsonObject actual;
        QJsonObject expected;
    };
    // No separate display name is given, and the expected form repeats the user name "alice" as
    // displayName.
    const User user(kBigId, QStringLiteral("alice"), User::hashPassword(QStringLiteral("pw")), UserStatus::Suspended,
                    true, UserProperties(), 1, 2);
    // The room case expects the display name "Shown" from the argument, not the stored name, and 6
    // unread messages from the third argument.
    const Case cases[] = {
        {"user", web::userToJson(user),
         QJsonObject{{"userId", kBigId}, {"userName", "alice"}, {"displayName", "alice"}, {"status", "Suspended"},
                     {"isAdmin", true}, {"createdUtc", 1}, {"lastModifiedUtc", 2}}},
        {"room", web::roomToJson(Room(kBigId, RoomType::Public, QStringLiteral("stored name"), RoomProperties(), 3, 4),
                                 QStringLiteral("Shown"), 6),
         QJsonObject{{"roomId", kBigId}, {"roomType", "Public"}, {"displayName", "Shown"}, {"createdUtc", 3},
                     {"lastModifiedUtc", 4}, {"unreadMessageCount", 6}}},
        {"regular", web::textMessageToJson(message(5, TextMessageType::Regular, TextMessageProperties()), attachments, 3),
         messageJson(5, "Regular", {}, 0, {})},
        {"issue with its attachments", web::textMessageToJson(message(kBigId, TextMessageType::Issue, issueProperties),
                                                              attachments, 3),
         issueJson},
        {"meeting", web::textMessageToJson(message(8, TextMessageType::Meeting, meetingProperties), attachments, 3),
         meetingJson},
        {"meeting never set", web::textMessageToJson(message(9, TextMessageType::Meeting, TextMessageProperties()),
                                                     attachments, 3),
         unsetMeetingJson},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the actual side is reparsed; the expected objects hold kBigId as an integer, so a
        // form that wrote it as a double would not match.
        const QJsonObject actual = reparsed(c.actual);
        EXPECT_EQ(actual, c.expected) << QJsonDocument(actual).toJson().toStdString();
    }
    // Ids above 2^53 survive the text digit for digit.
    EXPECT_TRUE(QJsonDocument(web::userToJson(user)).toJson().contains("9007199254740993"));
    // The password hash never appears in the text of the user form.
    EXPECT_FALSE(QJsonDocument(web::userToJson(user)).toJson().contains(user.passwordHash().toUtf8()));
    EXPECT_EQ(reparsed(web::userToJson(user)).value("userId").toInteger(), kBigId);
}

TEST(JsonFormsTest, JsonResponseBodies)
{
    struct Case
    {
        const char *name;
        web::JsonResponse response;
        int status;
        QJsonObject body;
    };
    // Parsing a lone "{" supplies a real parse error for the jsonParseError case.
    QJsonParseError parseError;
    (void)QJsonDocument::fromJson("{", &parseError);
    // Every body carries httpStatusCode equal to the status and replaces a member of the same name
    // (7 becomes 200); an empty error text leaves out errorText.
    const Case cases[] = {
        {"plain success", web::JsonResponse(), 200, QJsonObject{{"httpStatusCode", 200}}},
        {"object, status member replaced", web::JsonResponse(QJsonObject{{"a", 1}, {"httpStatusCode", 7}}), 200,
         QJsonObject{{"a", 1}, {"httpStatusCode", 200}}},
        {"error without text", web::JsonResponse(HttpResponseStatusCode(400), QString()), 400,
         QJsonObject{{"httpStatusCode", 400}}},
        {"bad request", web::JsonResponse::badRequest("Room ID required"), 400,
         QJsonObject{{"httpStatusCode", 400}, {"errorText", "Room ID required"}}},
        {"server error", web::JsonResponse::internalServerError("x"), 500,
         QJsonObject{{"httpStatusCode", 500}, {"errorText", "x"}}},
        {"parse error", web::JsonResponse::jsonParseError(parseError), 400,
         QJsonObject{{"httpStatusCode", 400}, {"errorText", "JSON Parse Error: " + parseError.errorString()}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HttpResponse response;
        QSignalSpy ready(&response, &HttpResponse::responseReady);
        // Writing must emit responseReady exactly once.
        c.response.writeTo(&response);
        EXPECT_EQ(ready.count(), 1);
        EXPECT_EQ(response.statusCode().value(), c.status);
        // isOk holds exactly when the status is 200.
        EXPECT_EQ(c.response.isOk(), c.status == 200);
        ASSERT_NE(response.messageBody(), nullptr);
        // Rewinds before reading, so the whole body is read whatever position writeTo left it at.
        response.messageBody()->seek(0);
        EXPECT_EQ(QJsonDocument::fromJson(response.messageBody()->readAll()).object(), c.body);
    }
}

} // namespace
