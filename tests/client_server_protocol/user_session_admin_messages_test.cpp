/*
 * Checks how the user session admin messages are read from and written to argument lists. The
 * ReadingRules table feeds each message's reader hand-built arguments. Each row states whether the
 * result must be null and gives its expected text, and some rows add a message text and the
 * arguments the message should write back. Nested values such as the response error, a session
 * record or the list of records travel as serialized byte arrays inside the outer list, so the
 * rows cover both empty bytes and bytes that cannot be parsed. The last two tests pin one session
 * list element by element, plus a few exact wire forms and texts.
 */
#include "message_row_check.h"
#include "protocol_test_printers.h"

#include "client_server_protocol/session/delete_user_session_request.h"
#include "client_server_protocol/session/user_session_created_event.h"
#include "client_server_protocol/session/user_session_deleted_event.h"
#include "client_server_protocol/session/user_session_info_updated_event.h"
#include "client_server_protocol/session/user_session_infos_request.h"
#include "client_server_protocol/session/user_session_infos_response.h"

#include <gtest/gtest.h>

namespace client_server_protocol::user_session_admin_messages_test {

using client_server_protocol_impl::UserSessionInfoSerializer;
using message_row_check::argsOf;
using message_row_check::readerOf;
using message_row_check::Row;

// The same session hash appears here in raw form and in kHashHex as the hex text that the
// messages' texts print.
const QByteArray kHash = QByteArray::fromHex("00112233445566778899aabbccddeeff");
const QString kHashHex = QStringLiteral("00112233445566778899aabbccddeeff");

UserSessionInfo sampleInfo()
{
    // The address argument is the value RecordsOfTheSessionList later reads back through
    // clientIpV4Address(). Every call builds its record from the same constants, so two calls make
    // a list of two like entries.
    return UserSessionInfo(kHash, 1700000000000, 0x0A000001, ClientType::fromInt(3));
}

TEST(UserSessionAdminMessages, ReadingRules)
{
    // A serialized error with the text "no", which the rows expect to print as CommonError; empty
    // error bytes print as NoError instead.
    const QByteArray errorBytes = ResponseError(QStringLiteral("no")).toByteArray();
    const QByteArray infoBytes = UserSessionInfoSerializer::toByteArray(sampleInfo());
    const QByteArray twoInfos = UserSessionInfoSerializer::toByteArray(UserSessionInfoList{sampleInfo(), sampleInfo()});
    const QString infoText = sampleInfo().toString();
    const QString nullInfoText = UserSessionInfo().toString();

    // When a row ends with a second argument list, that list is what the message should write
    // back. This shows a trailing extra element, such as the bool in the first row, being accepted
    // on reading and dropped on writing. In the delete row's message, index 1 is the second
    // element, counting from zero.
    const Row rows[] = {
        {"session infos request", readerOf<UserSessionInfosRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(9); a->appendBool(true); }), false,
         QStringLiteral("UserSessionInfosRequest[isNull()=false, requestId()=5, m_userId=9]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(9); })},
        {"session infos request without user", readerOf<UserSessionInfosRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); }), true,
         QStringLiteral("UserSessionInfosRequest[isNull()=true, requestId()=0, m_userId=0]"), "Wrong args:"},

        {"no sessions", readerOf<UserSessionInfosResponse>(), argsOf([&](ArgList *a) {
             // The error and the session list are both byte arrays inside the outer list; an empty
             // list array reads as zero records, not as a failure.
             a->appendInt32(5); a->appendByteArray(errorBytes); a->appendInt64(9); a->appendByteArray(QByteArray());
         }),
         false,
         QStringLiteral("UserSessionInfosResponse[m_requestId=5, m_error=ResponseError[m_errorCode.name()=CommonError, "
                        "m_errorText=no], m_userId=9, m_userSessionInfos.size()=0]")},
        {"two sessions", readerOf<UserSessionInfosResponse>(), argsOf([&](ArgList *a) {
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt64(9); a->appendByteArray(twoInfos);
         }),
         false,
         QStringLiteral("UserSessionInfosResponse[m_requestId=5, m_error=ResponseError[m_errorCode.name()=NoError, "
                        "m_errorText=], m_userId=9, m_userSessionInfos.size()=2]")},
        {"sessions that are no list", readerOf<UserSessionInfosResponse>(), argsOf([](ArgList *a) {
             // Bytes that do not parse as a list make the whole response null, which also zeroes
             // the user id that was readable.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt64(9); a->appendByteArray("\xff\xff");
         }),
         true, QStringLiteral("UserSessionInfosResponse[Null, m_userId=0, m_userSessionInfos.size()=0]"),
         "Wrong args:"},
        {"sessions without user", readerOf<UserSessionInfosResponse>(), argsOf([](ArgList *a) {
             // The user id slot holds a byte array here, so the Int64 read fails and the response
             // is null.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendByteArray(QByteArray());
         }),
         true, QStringLiteral("UserSessionInfosResponse[Null, m_userId=0, m_userSessionInfos.size()=0]"),
         "Wrong args:"},

        {"delete session", readerOf<DeleteUserSessionRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(kHash); }), false,
         QStringLiteral("DeleteUserSessionRequest[requestId()=5, userSessionIdHash=") + kHashHex + QLatin1Char(']')},
        {"delete session whose hash is a String", readerOf<DeleteUserSessionRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendString(QStringLiteral("h")); }), true,
         QStringLiteral("DeleteUserSessionRequest[Null]"), "Cannot read QByteArray by index 1", std::nullopt,
         "Wrong args:"},
        {"delete session response", readerOf<DeleteUserSessionResponse>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(errorBytes); }), false,
         QStringLiteral("DeleteUserSessionResponse[m_requestId=5, m_error=ResponseError[m_errorCode.name()="
                        "CommonError, m_errorText=no]]")},

        {"created with a record", readerOf<UserSessionCreatedEvent>(),
         argsOf([&](ArgList *a) { a->appendByteArray(infoBytes); }), false,
         QStringLiteral("UserSessionCreatedEvent[m_userSessionInfo=") + infoText + QLatin1Char(']')},
        {"created with empty bytes", readerOf<UserSessionCreatedEvent>(),
         argsOf([](ArgList *a) { a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("UserSessionCreatedEvent[m_userSessionInfo=") + nullInfoText + QLatin1Char(']')},
        {"created with a short record", readerOf<UserSessionCreatedEvent>(), argsOf([](ArgList *a) {
             // A record holding only the hash is cut short, so the event is null. The previous
             // row's empty bytes instead give a non-null event holding a null record.
             ArgList record;
             record.appendByteArray(kHash);
             a->appendByteArray(record.toByteArray());
         }),
         true, QStringLiteral("UserSessionCreatedEvent[Null]"), "Wrong args:"},
        {"updated with empty bytes", readerOf<UserSessionInfoUpdatedEvent>(),
         argsOf([](ArgList *a) { a->appendByteArray(QByteArray()); a->appendInt32(1); }), false,
         QStringLiteral("UserSessionInfoUpdatedEvent[m_userSessionInfo=") + nullInfoText + QLatin1Char(']'), nullptr,
         argsOf([](ArgList *a) { a->appendByteArray(QByteArray()); })},
        {"updated of an Int64", readerOf<UserSessionInfoUpdatedEvent>(),
         argsOf([](ArgList *a) { a->appendInt64(1); }), true, QStringLiteral("UserSessionInfoUpdatedEvent[Null]"),
         "Wrong args:"},

        {"deleted", readerOf<UserSessionDeletedEvent>(), argsOf([](ArgList *a) { a->appendByteArray(kHash); }), false,
         QStringLiteral("UserSessionDeletedEvent[m_userSessionIdHash=") + kHashHex + QLatin1Char(']')},
        {"deleted without hash", readerOf<UserSessionDeletedEvent>(), ArgList(), true,
         QStringLiteral("UserSessionDeletedEvent[Null]"), "Wrong args:"},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

TEST(UserSessionAdminMessages, RecordsOfTheSessionList)
{
    // Each list element is one serialized record. The second element is empty bytes, which the
    // reader keeps as a null record at index 1 instead of dropping it.
    ArgList list;
    list.appendByteArray(UserSessionInfoSerializer::toByteArray(sampleInfo()));
    list.appendByteArray(QByteArray());
    ArgList args;
    args.appendInt32(5);
    args.appendByteArray(QByteArray());
    args.appendInt64(9);
    args.appendByteArray(list.toByteArray());

    const UserSessionInfosResponse response = UserSessionInfosResponse::fromArgs(args);
    ASSERT_FALSE(response.isNull());
    ASSERT_EQ(response.userSessionInfos().size(), 2);
    EXPECT_EQ(response.userSessionInfos()[0].userSessionIdHash(), kHash);
    EXPECT_EQ(response.userSessionInfos()[0].clientIpV4Address(), 0x0A000001u);
    EXPECT_TRUE(response.userSessionInfos()[1].isNull());
    // Writing back gives the same bytes, so a null record is written again as empty bytes and the
    // order of the records is kept.
    EXPECT_EQ(response.toArgs().toByteArray(), args.toByteArray());
}

TEST(UserSessionAdminMessages, WireFormsAndTexts)
{
    // The delete response's exact wire form with a default error, compared byte for byte.
    EXPECT_EQ(DeleteUserSessionResponse(5, ResponseError()).toArgs().toByteArray(),
              QByteArray::fromHex("06" "05000000" "18" "00000000"));
    EXPECT_EQ(UserSessionInfosRequest().toString(),
              QStringLiteral("UserSessionInfosRequest[isNull()=true, requestId()=0, m_userId=0]"));
    EXPECT_EQ(UserSessionDeletedEvent(kHash).toString(),
              QStringLiteral("UserSessionDeletedEvent[m_userSessionIdHash=") + kHashHex + QLatin1Char(']'));
    EXPECT_EQ(UserSessionCreatedEvent().toString(), QStringLiteral("UserSessionCreatedEvent[Null]"));
    // A null record inside an update event is written as one empty byte array, matching the
    // empty-bytes row of the table.
    EXPECT_EQ(UserSessionInfoUpdatedEvent(UserSessionInfo()).toArgs().toByteArray(),
              argsOf([](ArgList *a) { a->appendByteArray(QByteArray()); }).toByteArray());
}

} // namespace client_server_protocol::user_session_admin_messages_test
