// What the web API answers when a request cannot be carried out: a missing
// entity, a refusal, a failed write. Against the built-in data over HTTPS.

#include "built_in_data_web_fixture.h"

#include "full_disk_vfs.h"
#include "log_capture.h"
#include "qstring_printer.h"

#include "client_server_protocol/core/response_error.h"
#include "engine/user_to_room_relation_engine.h"
#include "http_request_processor/impl/response_error_reply.h"
#include "network_message_processor/request_handler.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/text_message/text_message_read_timestamps.h"

namespace {

using web_test::CurlReply;

// Fixture for the failure-status tests: lastMessageIn tells whether a request stored anything, and
// errorBody builds the exact JSON reply each case must match.
class WebApiFailureStatusTest : public web_test::BuiltInDataWebFixture
{
protected:
    // The id of this message is compared before and after a refused or failed write; an unchanged
    // id means no message was added to the room.
    TextMessage lastMessageIn(qint64 roomId) { return m_engine->textMessageEngine()->lastTextMessageInRoom(roomId); }

    // The expected reply body. When errorText is empty the member is left out, so errorBody(200,
    // QString()) is exactly {"httpStatusCode":200}, while errorBody(404, "Room not found by
    // roomId=987654.") has both members.
    static QJsonObject errorBody(int status, const QString &errorText)
    {
        QJsonObject body{{QStringLiteral("httpStatusCode"), status}};
        // A success reply has no errorText member, so an empty text must add nothing for the
        // whole-object comparisons below to match.
        if (!errorText.isEmpty()) {
            body.insert(QStringLiteral("errorText"), errorText);
        }
        return body;
    }
};

// Checks responseErrorReply's mapping without a server. A ResponseError built from text alone gets
// 500 for the storage failure text and 400 for any other text; built from a code, ServerError gets
// 500 and ClientError gets 400.
TEST(ResponseErrorReply, StorageAndServerFaultsAre500AndRefusals400)
{
    namespace csp = client_server_protocol;
    using http_request_processor_impl::responseErrorReply;
    struct Case
    {
        const char *name;
        csp::ResponseError error;
        int status;
    };
    const QList<Case> cases{
        {"storage failure", csp::ResponseError(RequestHandler::storageFailureText()), 500},
        {"server error", csp::ResponseError(csp::ResponseErrorCode::ServerError, QStringLiteral("broken")), 500},
        {"refusal", csp::ResponseError(QStringLiteral("Permission denied.")), 400},
        {"client error", csp::ResponseError(csp::ResponseErrorCode::ClientError, QStringLiteral("bad")), 400},
    };
    // Each case is checked in turn; SCOPED_TRACE adds the case's name to any failure message.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const http_request_processor_impl::JsonResponse reply = responseErrorReply(c.error);
        EXPECT_EQ(reply.statusCode().value(), c.status);
        // The reply carries the error's text unchanged, whatever status it maps to.
        EXPECT_EQ(reply.errorText(), c.error.errorText());
    }
}

// A route whose entity does not exist answers 404 with the not-found text
// (a DELETE of a message that is not there 200: it is gone either way);
// an existing entity the user may not touch keeps the refusal's 500, and a
// refused write leaves the data as it was.
TEST_F(WebApiFailureStatusTest, MissingEntitiesAre404AndRefusedOnesKeepTheirStatus)
{
    // Bob's session is used for every request below, including those against the admin-Alice room
    // and its message.
    const QString bob = bobCookie();
    // The same missing id is used for every entity kind, so each not-found text ends in
    // "=987654.".
    const qint64 missing = 987654;
    const qint64 aliceMessage = lastMessageIn(m_adminAliceRoomId).textMessageId();
    // The refusal cases need a real message of another user; without one they would test the
    // not-found path instead.
    ASSERT_GT(aliceMessage, 0);
    const QString textMessageNotFound = QStringLiteral("TextMessage not found by textMessageId=%1.").arg(missing);
    const QString roomNotFound = QStringLiteral("Room not found by roomId=%1.").arg(missing);
    // Builds the refusal text for a request type, e.g. refused("DeleteTextMessageRequest") gives
    // "Cannot create RequestHandler for DeleteTextMessageRequest".
    const auto refused = [](const char *typeName) {
        return QStringLiteral("Cannot create RequestHandler for ") + QLatin1String(typeName);
    };

    struct Case
    {
        QString name;
        // Each lambda captures by reference and sends its request only when the loop calls it, so
        // the requests go out in list order.
        std::function<CurlReply()> send;
        int status;
        QString errorText;
    };
    // Not-found cases come first, then the refusals against the admin-Alice room and Alice's
    // message; the DELETE of a missing message expects 200 with no errorText.
    const QList<Case> cases{
        {"messages of a missing room",
         [&] { return get(QStringLiteral("/api/v1/rooms/%1/messages").arg(missing), bob); }, 404, roomNotFound},
        {"post into a missing room",
         [&] { return post(QStringLiteral("/api/v1/rooms/%1/messages").arg(missing), content("x"), bob); }, 404,
         roomNotFound},
        {"comments of a missing message",
         [&] { return get(QStringLiteral("/api/v1/messages/%1/comments").arg(missing), bob); }, 404,
         textMessageNotFound},
        {"comment on a missing message",
         [&] { return post(QStringLiteral("/api/v1/messages/%1/comments").arg(missing), content("x"), bob); }, 404,
         textMessageNotFound},
        {"read a missing message", [&] { return post(QStringLiteral("/api/v1/messages/%1/read").arg(missing), {}, bob); },
         404, textMessageNotFound},
        {"delete a missing message", [&] { return deleteRequest(QStringLiteral("/api/v1/messages/%1").arg(missing), bob); },
         200, QString()},
        {"missing attachment", [&] { return get(QStringLiteral("/api/v1/attachments/%1").arg(missing), bob); }, 404,
         QStringLiteral("Attachment not found by attachmentId=%1.").arg(missing)},
        {"missing attachment's file",
         [&] { return get(QStringLiteral("/api/v1/attachments/%1/a.pdf").arg(missing), bob); }, 404,
         QStringLiteral("Attachment not found by attachmentId=%1.").arg(missing)},
        {"thumbnail of a missing user",
         [&] { return get(QStringLiteral("/api/v1/users/%1/thumbnail.jpg").arg(missing), bob); }, 404,
         QStringLiteral("User not found by userId=%1.").arg(missing)},
        {"messages of a room of others",
         [&] { return get(QStringLiteral("/api/v1/rooms/%1/messages").arg(m_adminAliceRoomId), bob); }, 500,
         refused("TextMessagesInRoomRequest")},
        {"post into a room of others",
         [&] { return post(QStringLiteral("/api/v1/rooms/%1/messages").arg(m_adminAliceRoomId), content("x"), bob); },
         500, refused("CreateTextMessageRequest")},
        {"comment on a message of others",
         [&] { return post(QStringLiteral("/api/v1/messages/%1/comments").arg(aliceMessage), content("x"), bob); },
         500, refused("CreateTextMessageRequest")},
        {"delete a message of others",
         [&] { return deleteRequest(QStringLiteral("/api/v1/messages/%1").arg(aliceMessage), bob); }, 500,
         refused("DeleteTextMessageRequest")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const CurlReply reply = c.send();
        EXPECT_EQ(reply.statusCode, c.status) << reply.body.toStdString();
        // The whole JSON object is compared, so an extra or missing member fails the case, not
        // just a wrong status.
        EXPECT_EQ(reply.json(), errorBody(c.status, c.errorText)) << reply.body.toStdString();
    }
    // The refused DELETE left Alice's message in place.
    EXPECT_FALSE(m_engine->textMessageEngine()->findTextMessageByTextMessageId(aliceMessage).isNull());
    // The refused post and comment added nothing: the room's last message is still the one read
    // before the cases ran.
    EXPECT_EQ(lastMessageIn(m_adminAliceRoomId).textMessageId(), aliceMessage);
}

// The engine refuses a read mark of a message in a room the reader is not in
// by logging it alone; the web client is told, and nothing was stored.
TEST_F(WebApiFailureStatusTest, ReadMarkThatIsNotStoredIsNoSuccess)
{
    const qint64 aliceMessage = lastMessageIn(m_adminAliceRoomId).textMessageId();
    // Bob is not a member of the admin-Alice room, so his read mark is refused.
    const CurlReply refused = post(QStringLiteral("/api/v1/messages/%1/read").arg(aliceMessage), {}, bobCookie());
    // Here the refusal is 403, unlike the 500 of the other refusals.
    EXPECT_EQ(refused.statusCode, 403) << refused.body.toStdString();
    EXPECT_EQ(refused.json(),
              errorBody(403, QStringLiteral("UserToRoomRelation not found by userId=%1 and roomId=%2.")
                                 .arg(m_bobId)
                                 .arg(m_adminAliceRoomId)));
    const TextMessage stored = m_engine->textMessageEngine()->findTextMessageByTextMessageId(aliceMessage);
    // The refused mark was not stored: Bob's id is absent from the message's read timestamps.
    EXPECT_FALSE(stored.properties().textMessageReadTimestamps().contains(m_bobId));

    // The member's read mark is stored and answered 200.
    const CurlReply read = post(QStringLiteral("/api/v1/messages/%1/read").arg(aliceMessage), {}, adminCookie());
    // The admin is a member of the room, so the reply is exactly {"httpStatusCode":200}.
    EXPECT_EQ(read.json(), errorBody(200, QString())) << read.body.toStdString();
    EXPECT_TRUE(m_engine->textMessageEngine()
                    ->findTextMessageByTextMessageId(aliceMessage)
                    .properties()
                    .textMessageReadTimestamps()
                    .contains(m_adminId));
}

// A comment under a comment passes the permission check but the engine
// refuses it: 400 with the reason, and no message was made.
TEST_F(WebApiFailureStatusTest, CommentOnACommentIsRefusedWithItsReason)
{
    const QString bob = bobCookie();
    const qint64 top = lastMessageIn(m_welcomeRoomId).textMessageId();
    // The first comment, on a top-level message, must succeed so that the nested case below has a
    // comment to answer.
    const CurlReply first = post(QStringLiteral("/api/v1/messages/%1/comments").arg(top), content("first"), bob);
    ASSERT_EQ(first.statusCode, 200) << first.body.toStdString();
    const TextMessage comment = lastMessageIn(m_welcomeRoomId);
    // The new comment is now the room's last message, and its parent is the top-level message.
    ASSERT_EQ(comment.parentTextMessageId(), top);

    // The client's mistake, not a fault of the server: nothing at critical level.
    LogCapture log;
    const CurlReply nested =
        post(QStringLiteral("/api/v1/messages/%1/comments").arg(comment.textMessageId()), content("nested"), bob);
    EXPECT_EQ(nested.statusCode, 400) << nested.body.toStdString();
    // The engine's refusal shows up as a warning.
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Top level TextMessage expected")));
    for (const LogCapture::Entry &entry : log.entries()) {
        // No entry may be critical; a refusal caused by the client must not log as a server fault.
        EXPECT_NE(entry.type, QtCriticalMsg) << entry.message.toStdString();
    }
    EXPECT_EQ(nested.json(), errorBody(400, QStringLiteral("Top level TextMessage expected by textMessageId=%1.")
                                                .arg(comment.textMessageId())));
    // The nested comment was not stored: the last message is still the first comment.
    EXPECT_EQ(lastMessageIn(m_welcomeRoomId).textMessageId(), comment.textMessageId());
}

// The storage fails every write that needs more room (SQLite under a full
// file system): a web write is answered 500 with the storage's text, never
// 200, and once there is room again the same write is stored and answered 200.
class WebApiFullDiskTest : public WebApiFailureStatusTest
{
protected:
    // Registered before the fixture opens the database.
    FullDiskVfs m_fullDisk;
};

// Cookies and message ids are taken while the disk still has room. The cases then run with every
// write failing, and one last write runs after room returns.
TEST_F(WebApiFullDiskTest, WritesTheStorageFailedAreAnswered500)
{
    const QString bob = bobCookie();
    const QString messagesPath = QStringLiteral("/api/v1/rooms/%1/messages").arg(m_welcomeRoomId);
    const qint64 top = lastMessageIn(m_welcomeRoomId).textMessageId();
    const qint64 adminAliceMessage = lastMessageIn(m_adminAliceRoomId).textMessageId();
    const QString admin = adminCookie();
    // The logins behind the two cookies wrote to storage; they must be committed before the disk
    // fills, or those writes would fail too.
    ASSERT_TRUE(waitUntilPassEnds(m_engine.get())) << "the logins' writes are committed";

    // From here on, each write that needs more room fails in the storage.
    m_fullDisk.setFull(true);
    // Each failed write must answer 500 with this text as errorText.
    const QString storageFailure = RequestHandler::storageFailureText();
    struct Case
    {
        const char *name;
        std::function<CurlReply()> send;
    };
    // A post, a comment and an admin read mark; each needs the storage to grow.
    const QList<Case> cases{
        {"post", [&] { return post(messagesPath, content(QStringLiteral("lost")), bob); }},
        {"comment", [&] { return post(QStringLiteral("/api/v1/messages/%1/comments").arg(top), content("lost"), bob); }},
        {"read", [&] { return post(QStringLiteral("/api/v1/messages/%1/read").arg(adminAliceMessage), {}, admin); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CurlReply reply = c.send();
        EXPECT_EQ(reply.statusCode, 500) << reply.body.toStdString();
        EXPECT_EQ(reply.json(), errorBody(500, storageFailure)) << reply.body.toStdString();
    }
    // No post or comment was stored: the welcome room's last message is still top.
    EXPECT_EQ(lastMessageIn(m_welcomeRoomId).textMessageId(), top);
    // The admin's read mark was not stored either.
    EXPECT_FALSE(m_engine->textMessageEngine()
                     ->findTextMessageByTextMessageId(adminAliceMessage)
                     .properties()
                     .textMessageReadTimestamps()
                     .contains(m_adminId));

    // With room again, the same kind of post must be stored and answered 200.
    m_fullDisk.setFull(false);
    const CurlReply stored = post(messagesPath, content(QStringLiteral("stored")), bob);
    EXPECT_EQ(stored.json(), errorBody(200, QString())) << stored.body.toStdString();
    // The stored text shows that the new post, not an earlier failed one, is the room's last
    // message.
    EXPECT_EQ(lastMessageIn(m_welcomeRoomId).text(), QStringLiteral("stored"));
}

} // namespace
