/*
 * Tests the user-account messages: creating a user, fetching users by id, searching, renaming,
 * changing a password and the forced password reset. ReadingRules builds argument lists by hand
 * and feeds each one to a message reader. For each row, message_row_check compares whether the
 * result is null, its printed text and the expected warning, and sometimes the arguments the read
 * message writes back. The other tests check the order of users in sets and lists, what stays in
 * the record but out of the text, and round trips by message_round_trip_check.
 */
#include "message_round_trip_check.h"
#include "message_row_check.h"
#include "protocol_test_printers.h"
#include "user_account_message_samples.h"

#include "client_server_protocol/impl/user_serializer.h"

#include <gtest/gtest.h>

#include <memory>

namespace client_server_protocol::user_account_answer_messages_test {

using message_row_check::argsOf;
using message_row_check::readerOf;
using message_row_check::Row;

// Printed text of a default ResponseError. Rows whose error element is an empty byte array expect
// it, so an empty error element reads as no error.
const QString kNoError = QStringLiteral("ResponseError[m_errorCode.name()=NoError, m_errorText=]");

// Serializes the whole list into one byte array, which a response then carries as a single
// element.
QByteArray usersBytes(const QList<User> &users)
{
    return client_server_protocol_impl::UserSerializer::toByteArray(users);
}

// Builds a sample user from an id and a Latin-1 name, so rows can tell users apart by id and by
// name.
User userNamed(qint64 userId, const char *userName)
{
    return user_account_message_samples::sampleUser(userId, QString::fromLatin1(userName));
}

// Each row pairs a reader with hand-built arguments. The expectations are the null flag, the
// printed text, an optional warning fragment and, when the message writes back different
// arguments, those arguments.
TEST(UserAccountAnswerMessages, ReadingRules)
{
    const User stored = user_account_message_samples::sampleStoredUser();
    const QByteArray storedBytes = client_server_protocol_impl::UserSerializer::toByteArray(stored);
    const QByteArray denied = ResponseError(QStringLiteral("no such user")).toByteArray();
    const QString deniedText =
        QStringLiteral("ResponseError[m_errorCode.name()=CommonError, m_errorText=no such user]");
    const User u3 = userNamed(3, "cy");
    const User u7 = userNamed(7, "bob");
    const User u7later = userNamed(7, "bob2");
    const User u9 = userNamed(9, "dee");
    // One Int32 element, whose bytes are not a user record; rows put it where a serialized user
    // belongs.
    ArgList notAUser;
    notAUser.appendInt32(1);
    // A user list whose first entry is a real user and whose second is not. One bad entry nulls
    // the whole response, so even the good user 3 is not kept.
    const QByteArray listWithANonUser = [&] {
        ArgList list;
        list.appendByteArray(client_server_protocol_impl::UserSerializer::toByteArray(u3));
        list.appendByteArray(notAUser.toByteArray());
        return list.toByteArray();
    }();
    const Row rows[] = {
        // CreateUserResponse: in sequence, then the single-user form.
        {"created user", readerOf<CreateUserResponse>(), argsOf([&](ArgList *a) {
             // Elements are the request id, the error and the created user. An empty error plus
             // the stored user's bytes reads as a success.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendByteArray(storedBytes);
         }),
         false,
         QStringLiteral("CreateUserResponse[m_requestId=5, m_error=%1, m_createdUser=%2]")
             .arg(kNoError, stored.toString())},
        {"refused creation", readerOf<CreateUserResponse>(), argsOf([&](ArgList *a) {
             // A refusal carries the error and an empty user element, which reads as a default
             // User; the message is still not null.
             a->appendInt32(5); a->appendByteArray(denied); a->appendByteArray(QByteArray());
         }),
         false,
         QStringLiteral("CreateUserResponse[m_requestId=5, m_error=%1, m_createdUser=%2]")
             .arg(deniedText, User().toString())},
        {"created user of no user form", readerOf<CreateUserResponse>(), argsOf([&](ArgList *a) {
             // A created-user element that does not parse as a user makes the whole message null,
             // with a "Wrong args:" warning.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendByteArray(notAUser.toByteArray());
         }),
         true, QStringLiteral("CreateUserResponse[Null, m_createdUser=%1]").arg(User().toString()), "Wrong args:"},
        {"created user without error element", readerOf<CreateUserResponse>(), argsOf([&](ArgList *a) {
             // An Int64 where the error bytes belong nulls the message. The expected warning shows
             // argument 2, the stored user with its hash, as hidden.
             a->appendInt32(5); a->appendInt64(0); a->appendByteArray(storedBytes);
         }),
         true, QStringLiteral("CreateUserResponse[Null, m_createdUser=%1]").arg(User().toString()),
         "(argument 2 hidden)"},
        // UsersByUserIdsResponse: by index, sorted by id, one user per id.
        {"users 7, 3, 7", readerOf<UsersByUserIdsResponse>(), argsOf([&](ArgList *a) {
             // Ids 7, 3, 7 read as the set [3, 7]. The arguments written back hold u3 then u7:
             // sorted by id, with one user per id.
             a->appendInt32(4); a->appendByteArray(usersBytes({u7, u3, u7later}));
         }),
         false, QStringLiteral("UsersByUserIdsResponse[m_requestId=4, m_error=%1, m_users=UserSet[3, 7]]").arg(kNoError),
         nullptr, argsOf([&](ArgList *a) { a->appendInt32(4); a->appendByteArray(usersBytes({u3, u7})); })},
        {"users of none", readerOf<UsersByUserIdsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(4); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("UsersByUserIdsResponse[m_requestId=4, m_error=%1, m_users=UserSet[]]").arg(kNoError)},
        {"users and one more", readerOf<UsersByUserIdsResponse>(), argsOf([&](ArgList *a) {
             // A trailing element after the user list is ignored rather than rejected, and it is
             // gone from the arguments written back.
             a->appendInt32(4); a->appendByteArray(usersBytes({u3})); a->appendInt64(9);
         }),
         false, QStringLiteral("UsersByUserIdsResponse[m_requestId=4, m_error=%1, m_users=UserSet[3]]").arg(kNoError),
         nullptr, argsOf([&](ArgList *a) { a->appendInt32(4); a->appendByteArray(usersBytes({u3})); })},
        {"users holding a non-user", readerOf<UsersByUserIdsResponse>(),
         argsOf([&](ArgList *a) { a->appendInt32(4); a->appendByteArray(listWithANonUser); }), true,
         QStringLiteral("UsersByUserIdsResponse[Null, m_users=UserSet[]]"), "Wrong args:"},
        {"users with an error element", readerOf<UsersByUserIdsResponse>(), argsOf([&](ArgList *a) {
             // This response has no error element, so an Int32 in the second slot, where the user
             // list belongs, nulls it.
             a->appendInt32(4); a->appendInt32(0); a->appendByteArray(usersBytes({u3}));
         }),
         true, QStringLiteral("UsersByUserIdsResponse[Null, m_users=UserSet[]]"), "Wrong args:"},
        // SearchUserRequest and SearchUserResponse: the received order stays.
        {"search", readerOf<SearchUserRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendString(QStringLiteral("ad")); }), false,
         QStringLiteral("SearchUserRequest[m_searchPhrase=ad]")},
        {"search without phrase", readerOf<SearchUserRequest>(), argsOf([](ArgList *a) { a->appendInt32(5); }), true,
         QStringLiteral("SearchUserRequest[Null]"), "Wrong args:"},
        {"found 9, 3, 7", readerOf<SearchUserResponse>(), argsOf([&](ArgList *a) {
             // The search result keeps all three users; the next test checks that their order
             // stays as received.
             a->appendInt32(4); a->appendByteArray(usersBytes({u9, u3, u7}));
         }),
         false, QStringLiteral("SearchUserResponse[m_requestId=4, m_error=%1, m_foundUsers.size()=3]").arg(kNoError)},
        {"found and one more", readerOf<SearchUserResponse>(), argsOf([&](ArgList *a) {
             // As with the id lookup, an extra trailing Int64 is dropped and the message still
             // reads.
             a->appendInt32(4); a->appendByteArray(usersBytes({u9})); a->appendInt64(9);
         }),
         false, QStringLiteral("SearchUserResponse[m_requestId=4, m_error=%1, m_foundUsers.size()=1]").arg(kNoError),
         nullptr, argsOf([&](ArgList *a) { a->appendInt32(4); a->appendByteArray(usersBytes({u9})); })},
        {"found as a String", readerOf<SearchUserResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(4); a->appendString(QString()); }), true,
         QStringLiteral("SearchUserResponse[Null, m_foundUsers.size()=0]"), "Wrong args:"},
        // The forced password reset.
        {"reset", readerOf<ForceUserToChangeItsPasswordRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(12); }), false,
         QStringLiteral("ForceUserToChangeItsPasswordRequest[m_userId=12]")},
        {"reset whose user is an Int32", readerOf<ForceUserToChangeItsPasswordRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt32(12); }), true,
         QStringLiteral("ForceUserToChangeItsPasswordRequest[Null]"), "Wrong args:"},
        {"reset answer", readerOf<ForceUserToChangeItsPasswordResponse>(), argsOf([](ArgList *a) {
             // The password travels as a string element, but the expected text shows only its
             // length, 12.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt64(12);
             a->appendString(QStringLiteral("Temp-pw-1234"));
         }),
         false,
         QStringLiteral("ForceUserToChangeItsPasswordResponse[m_requestId=5, m_error=%1, m_userId=12, "
                        "m_newTemporaryPassword.length()=12]")
             .arg(kNoError)},
        {"reset answer without password", readerOf<ForceUserToChangeItsPasswordResponse>(), argsOf([](ArgList *a) {
             // Without the password element the message is null. The null text prints zero for the
             // user id and for the password length.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt64(12);
         }),
         true,
         QStringLiteral("ForceUserToChangeItsPasswordResponse[Null, m_userId=0, m_newTemporaryPassword.length()=0]"),
         "Wrong args:"},
        {"reset answer whose user is an Int32", readerOf<ForceUserToChangeItsPasswordResponse>(),
         argsOf([](ArgList *a) {
             // The user id must be an Int64; an Int32 of the same value is rejected. The warning
             // hides argument 3, and the row's last field is the password text.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt32(12);
             a->appendString(QStringLiteral("Temp-pw-1234"));
         }),
         true,
         QStringLiteral("ForceUserToChangeItsPasswordResponse[Null, m_userId=0, m_newTemporaryPassword.length()=0]"),
         "(argument 3 hidden)", std::nullopt, "Temp-pw-1234"},
        // Rename and password answers.
        {"renamed", readerOf<SetUserNameResponse>(), argsOf([&](ArgList *a) {
             // A refusal error still reads as a valid, non-null answer that keeps the user id.
             a->appendInt32(9); a->appendByteArray(denied); a->appendInt64(12);
         }),
         false, QStringLiteral("SetUserNameResponse[m_requestId=9, m_error=%1, m_userId=12]").arg(deniedText)},
        {"renamed without user", readerOf<SetUserNameResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(9); a->appendByteArray(QByteArray()); }), true,
         QStringLiteral("SetUserNameResponse[Null, m_userId=0]"), "Wrong args:"},
        {"password changed, damaged error", readerOf<SetUserPasswordResponse>(), argsOf([](ArgList *a) {
             // A one-byte error element that does not parse leaves the message non-null. Its error
             // falls back to no error, the row expects an "Invalid serializedResponseError"
             // warning, and the arguments written back carry an empty error element.
             a->appendInt32(9); a->appendByteArray("\x01"); a->appendInt64(12);
         }),
         false, QStringLiteral("SetUserPasswordResponse[m_requestId=9, m_error=%1, m_userId=12]").arg(kNoError),
         "Invalid serializedResponseError", argsOf([](ArgList *a) {
             a->appendInt32(9); a->appendByteArray(QByteArray()); a->appendInt64(12);
         }),
         "Wrong args:"},
    };
    // Rows are independent, so a failure in one row does not stop the others from being checked.
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

// Contrasts the two collections: the id lookup returns a set sorted by id with duplicates merged,
// while the search returns its list untouched.
TEST(UserAccountAnswerMessages, SetsAndListsKeepTheirOrder)
{
    const User u3 = userNamed(3, "cy");
    const User u7 = userNamed(7, "bob");
    ArgList args;
    args.appendInt32(4);
    // Ids 7, 3, 7 in, two users out, with 3 first.
    args.appendByteArray(usersBytes({u7, u3, userNamed(7, "bob2")}));
    const UsersByUserIdsResponse byIds = UsersByUserIdsResponse::fromArgs(args);
    ASSERT_EQ(byIds.users().size(), 2);
    EXPECT_EQ(byIds.users().users().at(0).userId(), 3);
    EXPECT_EQ(byIds.users().users().at(1).userId(), 7);
    // With no error element on the wire, the read error is the default one.
    EXPECT_EQ(byIds.error(), ResponseError());

    ArgList found;
    found.appendInt32(4);
    // The same user twice stays twice, and the received order 7, 3, 7 is kept.
    found.appendByteArray(usersBytes({u7, u3, u7}));
    const SearchUserResponse search = SearchUserResponse::fromArgs(found);
    ASSERT_EQ(search.foundUsers().size(), 3);
    EXPECT_EQ(search.foundUsers().at(0).userId(), 7);
    EXPECT_EQ(search.foundUsers().at(1).userId(), 3);
    EXPECT_EQ(search.foundUsers().at(2).userId(), 7);
    EXPECT_EQ(search.foundUsers().at(0).userName(), QStringLiteral("bob"));
}

// The created user keeps its hash in the record and on the wire; its text
// shows none. The temporary password travels in full and never prints.
TEST(UserAccountAnswerMessages, WhatTravelsAndWhatPrints)
{
    const User stored = user_account_message_samples::sampleStoredUser();
    // Needed for the check below: contains() with an empty hash would return true and make the
    // EXPECT_FALSE fail.
    ASSERT_FALSE(stored.passwordHash().isEmpty());
    const CreateUserResponse created(5, ResponseError(), stored);
    const CreateUserResponse createdRead = CreateUserResponse::fromArgs(created.toArgs());
    EXPECT_EQ(createdRead.createdUser().passwordHash(), stored.passwordHash());
    EXPECT_FALSE(created.toString().contains(stored.passwordHash()));
    // A created user's hash is kept out of its text, so this message type is not marked as unfit
    // for logs.
    EXPECT_FALSE(created.type().isNotForLogs());

    const ForceUserToChangeItsPasswordResponse reset(5, ResponseError(), 12, QStringLiteral("Temp-pw-1234"));
    QString travelled;
    // Element 3 follows the request id, the error and the user id; reading it shows the full
    // password travels.
    ASSERT_TRUE(reset.toArgs().getString(3, &travelled));
    EXPECT_EQ(travelled, QStringLiteral("Temp-pw-1234"));
    EXPECT_TRUE(reset.toString().contains(QStringLiteral("m_newTemporaryPassword.length()=12")));
    EXPECT_FALSE(reset.toString().contains(QStringLiteral("Temp-pw")));
    EXPECT_TRUE(reset.type().isNotForLogs());
    // Because the type is not for logs, the log string is only the type name.
    EXPECT_EQ(reset.toLogString(), QStringLiteral("ForceUserToChangeItsPasswordResponse"));
    EXPECT_EQ(ForceUserToChangeItsPasswordResponse::fromArgs(reset.toArgs()).newTemporaryPassword(),
              QStringLiteral("Temp-pw-1234"));

    // A default-constructed response is null and every field holds its zero or empty value.
    const ForceUserToChangeItsPasswordResponse null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.requestId(), 0);
    EXPECT_EQ(null.userId(), 0);
    EXPECT_TRUE(null.newTemporaryPassword().isEmpty());
    EXPECT_EQ(null.error(), ResponseError());

    // Responses without an error element write none, whatever error they hold.
    EXPECT_EQ(UsersByUserIdsResponse(3, UserSet()).toArgs().count(), 2);
    // Two elements, the request id and the users: no error element is written even though an error
    // is held.
    EXPECT_EQ(SearchUserResponse(3, {}).toArgs().count(), 2);
    // The requests here print no request id; the responses do.
    EXPECT_FALSE(SearchUserRequest(77, QStringLiteral("x")).toString().contains(QStringLiteral("77")));
    EXPECT_FALSE(ForceUserToChangeItsPasswordRequest(77, 12).toString().contains(QStringLiteral("77")));
    EXPECT_TRUE(SetUserPasswordResponse(77, ResponseError(), 12).toString().contains(QStringLiteral("m_requestId=77")));
}

// checkRoundTrips takes a set of ints and returns a set; the test requires the returned set to
// equal the one passed in.
TEST(UserAccountAnswerMessages, RoundTrips)
{
    const std::set<int> types{91, 100, 106, 108, 206, 207, 304, 305};
    EXPECT_EQ(message_round_trip_check::checkRoundTrips(types), types);
}

} // namespace client_server_protocol::user_account_answer_messages_test
