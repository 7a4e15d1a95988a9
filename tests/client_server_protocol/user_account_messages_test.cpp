/*
 * Checks how the user account, user picture and self-registration messages are read from argument
 * lists, printed and written. Most cases are rows handed to message_row_check::checkRow. Each row
 * gives an argument list that starts with an Int32 request id, whether the result must be Null and
 * the expected toString text. Some rows also give a log fragment and the argument list the message
 * should write back. Across the rows, trailing extra arguments are dropped, an argument of the
 * wrong type makes the whole message Null with a Wrong args: log line, and unknown enumeration
 * numbers fall back to a default with a log line. Other tests pin wire bytes, enumeration
 * numbering and which text may reach a log.
 */
#include "message_row_check.h"
#include "network_message_samples.h"
#include "protocol_test_printers.h"
#include "user_account_message_samples.h"

#include "client_server_protocol/impl/user_to_import_serializer.h"

#include <gtest/gtest.h>

#include <memory>

namespace client_server_protocol::user_account_messages_test {

using message_row_check::argsOf;
using message_row_check::readerOf;
using message_row_check::Row;

// Holds the toString text of a default ResponseError. Responses read with an empty error
// ByteArray, or with no error field at all, print it.
const QString kNoError = QStringLiteral("ResponseError[m_errorCode.name()=NoError, m_errorText=]");

// Gives the text of a default profile, which a message holds when its profile argument is missing
// or cannot be parsed. Rows compare against this rather than a literal string, so a change to
// UserProperties does not break them.
QString defaultPropertiesText()
{
    return UserProperties().toString();
}

// Gives the profile bytes that the written-back form carries after a read fell back to the default
// profile.
QByteArray defaultPropertiesBytes()
{
    return UserProperties().toByteArray();
}

// Serializes users with UserToImportSerializer to build the ByteArray argument that the
// ImportUsersRequest rows read.
QByteArray importBytes(const QList<UserToImport> &users)
{
    return client_server_protocol_impl::UserToImportSerializer::toByteArray(users);
}

TEST(UserAccountMessages, ReadingRules)
{
    // Built once and captured by reference in the row that keeps a valid profile, so the read list
    // and the written-back list carry identical bytes.
    const QByteArray propertiesBytes = user_account_message_samples::sampleProperties().toByteArray();
    // Holds a single Int32, so its bytes are not a serialized user record.
    ArgList notARecord;
    notARecord.appendInt32(1);
    // A list of two byte arrays: one valid user followed by the bytes of notARecord. The import
    // row below expects this one bad element to make the whole request Null, rather than give a
    // one-element list.
    const QByteArray badImportList = [&] {
        ArgList list;
        list.appendByteArray(importBytes({user_account_message_samples::sampleUsersToImport().first()}));
        list.appendByteArray(notARecord.toByteArray());
        return list.toByteArray();
    }();
    const Row rows[] = {
        // CreateUserRequest: the profile is optional and never a reason to refuse.
        {"create of three", readerOf<CreateUserRequest>(), argsOf([](ArgList *a) {
             // With only id, name and password the request still reads. It writes back with a
             // default profile appended as the fourth argument.
             a->appendInt32(5); a->appendString(QStringLiteral("ada")); a->appendString(QStringLiteral("abc"));
         }),
         false,
         QStringLiteral("CreateUserRequest[m_userName=ada, m_password.length()=3, m_userProperties=%1]")
             .arg(defaultPropertiesText()),
         nullptr, argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendString(QStringLiteral("ada")); a->appendString(QStringLiteral("abc"));
             a->appendByteArray(defaultPropertiesBytes());
         })},
        {"create whose profile is an Int32", readerOf<CreateUserRequest>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendString(QStringLiteral("ada")); a->appendString(QStringLiteral("abc"));
             // An Int32 in the profile slot is not refused: the profile falls back to the default
             // and nothing is logged.
             a->appendInt32(7);
         }),
         false,
         QStringLiteral("CreateUserRequest[m_userName=ada, m_password.length()=3, m_userProperties=%1]")
             .arg(defaultPropertiesText()),
         nullptr, argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendString(QStringLiteral("ada")); a->appendString(QStringLiteral("abc"));
             a->appendByteArray(defaultPropertiesBytes());
         })},
        {"create with damaged profile bytes", readerOf<CreateUserRequest>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendString(QStringLiteral("ada")); a->appendString(QStringLiteral("abc"));
             // Bytes that do not parse as a profile also fall back to the default, without a log
             // line.
             a->appendByteArray("\x16\x01");
         }),
         false,
         QStringLiteral("CreateUserRequest[m_userName=ada, m_password.length()=3, m_userProperties=%1]")
             .arg(defaultPropertiesText()),
         nullptr, argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendString(QStringLiteral("ada")); a->appendString(QStringLiteral("abc"));
             a->appendByteArray(defaultPropertiesBytes());
         })},
        {"create with a profile and one more", readerOf<CreateUserRequest>(), argsOf([&](ArgList *a) {
             a->appendInt32(5); a->appendString(QStringLiteral("ada")); a->appendString(QStringLiteral("abc"));
             // The Bool after a valid profile is dropped on writing, and the profile is kept as
             // read.
             a->appendByteArray(propertiesBytes); a->appendBool(true);
         }),
         false,
         QStringLiteral("CreateUserRequest[m_userName=ada, m_password.length()=3, m_userProperties=%1]")
             .arg(user_account_message_samples::sampleProperties().toString()),
         nullptr, argsOf([&](ArgList *a) {
             a->appendInt32(5); a->appendString(QStringLiteral("ada")); a->appendString(QStringLiteral("abc"));
             a->appendByteArray(propertiesBytes);
         })},
        {"create whose name is an Int64", readerOf<CreateUserRequest>(), argsOf([](ArgList *a) {
             // An Int64 in the name slot makes the whole request Null and logs a Wrong args: line.
             // The row also passes along the password hunter2 given here.
             a->appendInt32(5); a->appendInt64(1); a->appendString(QStringLiteral("hunter2"));
         }),
         true, QStringLiteral("CreateUserRequest[Null]"), "Wrong args:", std::nullopt, "hunter2"},
        // SetUserNameRequest, SetUserPasswordRequest.
        {"rename with one more", readerOf<SetUserNameRequest>(), argsOf([](ArgList *a) {
             // The trailing Int64 is dropped, and the rename writes back with three arguments.
             a->appendInt32(5); a->appendInt64(12); a->appendString(QStringLiteral("bob")); a->appendInt64(1);
         }),
         false, QStringLiteral("SetUserNameRequest[m_userId=12, m_userName=bob]"), nullptr, argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(12); a->appendString(QStringLiteral("bob"));
         })},
        {"rename whose user id is an Int32", readerOf<SetUserNameRequest>(), argsOf([](ArgList *a) {
             // User ids must be Int64. An Int32 holding the same 12 is refused, so integer widths
             // are not converted.
             a->appendInt32(5); a->appendInt32(12); a->appendString(QStringLiteral("bob"));
         }),
         true, QStringLiteral("SetUserNameRequest[Null]"), "Wrong args:"},
        {"password", readerOf<SetUserPasswordRequest>(), argsOf([](ArgList *a) {
             // toString shows only the password lengths: 3 for old and 5 for newer.
             a->appendInt32(5); a->appendInt64(12); a->appendString(QStringLiteral("old"));
             a->appendString(QStringLiteral("newer"));
         }),
         false, QStringLiteral("SetUserPasswordRequest[m_userId=12, m_currentPassword.length()=3, "
                               "m_newPassword.length()=5]")},
        {"password whose current one is an Int64", readerOf<SetUserPasswordRequest>(), argsOf([](ArgList *a) {
             // As in the create row, a wrong type before the password makes the message Null.
             // hunter2 is the password carried by the refused arguments.
             a->appendInt32(5); a->appendInt64(12); a->appendInt64(3); a->appendString(QStringLiteral("hunter2"));
         }),
         true, QStringLiteral("SetUserPasswordRequest[Null]"), "Wrong args:", std::nullopt, "hunter2"},
        // Profile, role and status.
        {"profile with damaged bytes", readerOf<SetUserProfileFieldsRequest>(), argsOf([](ArgList *a) {
             // A ByteArray that does not parse still reads, with the default profile. In the next
             // row a String in the same slot makes the message Null.
             a->appendInt32(5); a->appendInt64(12); a->appendByteArray("xyz");
         }),
         false,
         QStringLiteral("SetUserProfileFieldsRequest[m_userId=12, m_userProfileFields=%1]").arg(defaultPropertiesText()),
         nullptr, argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(12); a->appendByteArray(defaultPropertiesBytes());
         })},
        {"profile as a String", readerOf<SetUserProfileFieldsRequest>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(12); a->appendString(QStringLiteral("xyz"));
         }),
         true, QStringLiteral("SetUserProfileFieldsRequest[Null]"), "Wrong args:"},
        {"admin role", readerOf<SetUserAdminRoleRequest>(), argsOf([](ArgList *a) {
             // The admin flag must be a Bool. An Int8 of 1 is refused in the next row.
             a->appendInt32(5); a->appendInt64(12); a->appendBool(true);
         }),
         false, QStringLiteral("SetUserAdminRoleRequest[m_userId=12, m_isAdmin=true]")},
        {"admin role as Int8", readerOf<SetUserAdminRoleRequest>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(12); a->appendInt8(1);
         }),
         true, QStringLiteral("SetUserAdminRoleRequest[Null]"), "Wrong args:"},
        {"status byte 5", readerOf<SetUserStatusRequest>(), argsOf([](ArgList *a) {
             // Status byte 5 is not refused. It reads as Suspended with an Unexpected intValue:
             // log line, and Suspended writes back as byte 1.
             a->appendInt32(5); a->appendInt64(12); a->appendInt8(5);
         }),
         false, QStringLiteral("SetUserStatusRequest[m_userId=12, m_userStatus.name()=Suspended]"),
         "Unexpected intValue:", argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(12); a->appendInt8(1);
         }),
         "Wrong args:"},
        {"status of two", readerOf<SetUserStatusRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(12); }), true,
         QStringLiteral("SetUserStatusRequest[Null]"), "Wrong args:"},
        // Id sets.
        {"users 5, 3, 5", readerOf<UsersByUserIdsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64List({5, 3, 5}); }), false,
         QStringLiteral("UsersByUserIdsRequest[requestId()=5, m_userIds={3,5}]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64List({3, 5}); })},
        {"users as Int16List", readerOf<UsersByUserIdsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt16List({5}); }), true,
         QStringLiteral("UsersByUserIdsRequest[Null]"), "Wrong args:"},
        {"token with one more", readerOf<RenewWebApiAccessTokenRequest>(), argsOf([](ArgList *a) {
             // The extra String after the expiry is dropped.
             a->appendInt32(5); a->appendInt64(12); a->appendInt64(1700000000000); a->appendString(QStringLiteral("x"));
         }),
         false,
         QStringLiteral("RenewWebApiAccessTokenRequest[requestId()=5, m_targetUserId=12, m_expireUtcInMillis=1700000000000]"),
         nullptr, argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(12); a->appendInt64(1700000000000); })},
        {"token without expiry", readerOf<RenewWebApiAccessTokenRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(12); }), true,
         QStringLiteral("RenewWebApiAccessTokenRequest[Null]"), "Wrong args:"},
        // ImportUsersRequest: the list must read whole; the log never shows it.
        {"import of three", readerOf<ImportUsersRequest>(), argsOf([](ArgList *a) {
             // The text shows only how many users were read, never their names or passwords.
             a->appendInt32(5); a->appendByteArray(importBytes(user_account_message_samples::sampleUsersToImport()));
         }),
         false, QStringLiteral("ImportUsersRequest[m_usersToImport.size()=3]")},
        {"import of none", readerOf<ImportUsersRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("ImportUsersRequest[m_usersToImport.size()=0]")},
        {"import with an element that is no record", readerOf<ImportUsersRequest>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(badImportList); }), true,
         QStringLiteral("ImportUsersRequest[Null]"), "(argument 1 hidden)"},
        {"import as a String", readerOf<ImportUsersRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendString(QStringLiteral("ada")); }), true,
         QStringLiteral("ImportUsersRequest[Null]"), "Wrong args:"},
        // The field-less responses.
        {"status response", readerOf<SetUserStatusResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("SetUserStatusResponse[m_requestId=5, m_error=%1]").arg(kNoError)},
        {"import response of one", readerOf<ImportUsersResponse>(), argsOf([](ArgList *a) { a->appendInt32(5); }),
         true, QStringLiteral("ImportUsersResponse[Null]"), "Wrong args:"},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

TEST(UserAccountMessages, Texts)
{
    const struct
    {
        std::shared_ptr<NetworkMessage> message;
        QString text;
    } cases[] = {
        {std::make_shared<CreateUserRequest>(4, QStringLiteral("ada"), QStringLiteral("xyz"), UserProperties()),
         QStringLiteral("CreateUserRequest[m_userName=ada, m_password.length()=3, m_userProperties=%1]")
             .arg(defaultPropertiesText())},
        {std::make_shared<SetUserNameRequest>(), QStringLiteral("SetUserNameRequest[Null]")},
        {std::make_shared<SetUserPasswordRequest>(4, 12, QString(), QStringLiteral("abcd")),
         QStringLiteral("SetUserPasswordRequest[m_userId=12, m_currentPassword.length()=0, m_newPassword.length()=4]")},
        {std::make_shared<SetUserStatusRequest>(4, 12, UserStatus::DeletionInProgress),
         QStringLiteral("SetUserStatusRequest[m_userId=12, m_userStatus.name()=DeletionInProgress]")},
        {std::make_shared<SetUserAdminRoleRequest>(4, 12, false),
         QStringLiteral("SetUserAdminRoleRequest[m_userId=12, m_isAdmin=false]")},
        {std::make_shared<UsersByUserIdsRequest>(4, FlatSet<qint64>()),
         QStringLiteral("UsersByUserIdsRequest[requestId()=4, m_userIds={}]")},
        {std::make_shared<RenewWebApiAccessTokenRequest>(),
         QStringLiteral("RenewWebApiAccessTokenRequest[Null]")},
        {std::make_shared<ImportUsersRequest>(4, user_account_message_samples::sampleUsersToImport()),
         QStringLiteral("ImportUsersRequest[m_usersToImport.size()=3]")},
        {std::make_shared<SetUserAdminRoleResponse>(4, ResponseError(QStringLiteral("denied"))),
         QStringLiteral("SetUserAdminRoleResponse[m_requestId=4, m_error=ResponseError[m_errorCode.name()=CommonError, "
                        "m_errorText=denied]]")},
        {std::make_shared<ImportUsersResponse>(), QStringLiteral("ImportUsersResponse[Null]")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.message->toString(), c.text);
}

TEST(UserAccountMessages, WhatTravels)
{
    // Pins the exact bytes of a response with no error, built with toByteArray(false). Any change
    // to how this message is encoded breaks this line.
    EXPECT_EQ(SetUserStatusResponse(5, ResponseError()).toByteArray(false),
              QByteArray::fromHex("B300" "0605000000" "1800000000"));

    // Exactly one line when a password request is refused, and no password in it.
    LogCapture log;
    // Uses the same arguments as the refused password row: an Int64 where the current password
    // String goes.
    const ArgList args = argsOf([](ArgList *a) {
        a->appendInt32(5); a->appendInt64(12); a->appendInt64(3); a->appendString(QStringLiteral("hunter2"));
    });
    EXPECT_TRUE(SetUserPasswordRequest::fromArgs(args).isNull());
    // ASSERT stops the test before first() runs on an empty list.
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages().first().contains(QStringLiteral("Wrong args:")));

    // The passwords of the users to import travel, and come back, in full.
    const ImportUsersRequest import(5, user_account_message_samples::sampleUsersToImport());
    // Writes the request to arguments and reads it back, so the import list passes through the
    // serializer both ways.
    const ImportUsersRequest read = ImportUsersRequest::fromArgs(import.toArgs());
    // ASSERT guards the at() calls below. If the default user at index 1 were dropped, the count
    // would be 2 and index 2 would not be the Suspended user.
    ASSERT_EQ(read.usersToImport().size(), 3);
    EXPECT_EQ(read.usersToImport().at(0).password(), QStringLiteral("pw-ada"));
    EXPECT_EQ(read.usersToImport().at(0).moderatedRoomIds(), FlatSet<qint64>{5});
    EXPECT_TRUE(read.usersToImport().at(1).isNull());
    EXPECT_EQ(read.usersToImport().at(2).status(), UserStatus::Suspended);
}

TEST(UserPictureMessages, ReadingRules)
{
    const Row rows[] = {
        {"checksum with more", readerOf<UserPicturesChecksumRequest>(), argsOf([](ArgList *a) {
             // Extra arguments after the request id are dropped, and the request writes back as
             // the id alone.
             a->appendInt32(5); a->appendInt64(9); a->appendString(QStringLiteral("x"));
         }),
         false, QStringLiteral("UserPicturesChecksumRequest[requestId()=5]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); })},
        {"checksum whose id is an Int64", readerOf<UserPicturesChecksumRequest>(),
         argsOf([](ArgList *a) { a->appendInt64(5); }), true, QStringLiteral("UserPicturesChecksumRequest[Null]"),
         "Wrong args:"},
        {"picture", readerOf<UserPictureRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(12); a->appendInt64(1700000000000); }), false,
         QStringLiteral("UserPictureRequest[requestId()=5, m_userId=12, m_userPictureLastModifiedUtcMillis=1700000000000]")},
        {"picture whose time is an Int32", readerOf<UserPictureRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(12); a->appendInt32(0); }), true,
         QStringLiteral("UserPictureRequest[Null]"), "Wrong args:"},
        {"thumbnails 9, 2, 9", readerOf<UserThumbnailsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64List({9, 2, 9}); }), false,
         QStringLiteral("UserThumbnailsRequest[m_userIds.size()=2]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64List({2, 9}); })},
        {"thumbnails of none", readerOf<UserThumbnailsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64List({}); }), false,
         QStringLiteral("UserThumbnailsRequest[m_userIds.size()=0]")},
        {"thumbnails without a list", readerOf<UserThumbnailsRequest>(), argsOf([](ArgList *a) { a->appendInt32(5); }),
         true, QStringLiteral("UserThumbnailsRequest[Null]"), "Wrong args:"},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

TEST(UserPictureMessages, Texts)
{
    EXPECT_EQ(UserPicturesChecksumRequest().toString(), QStringLiteral("UserPicturesChecksumRequest[Null]"));
    EXPECT_EQ(UserPictureRequest().toString(), QStringLiteral("UserPictureRequest[Null]"));
    EXPECT_EQ(UserThumbnailsRequest().toString(), QStringLiteral("UserThumbnailsRequest[Null]"));
    // The web API asks for one user's thumbnail with request id 0.
    const UserThumbnailsRequest webRequest(0, FlatSet<qint64>{7});
    // A request id of 0 does not by itself make a message Null.
    EXPECT_FALSE(webRequest.isNull());
    EXPECT_EQ(webRequest.toString(), QStringLiteral("UserThumbnailsRequest[m_userIds.size()=1]"));
}

TEST(SelfRegistrationMessages, ReadingRules)
{
    const Row rows[] = {
        {"requirements request", readerOf<UserSelfRegistrationRequirementsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); }), false,
         QStringLiteral("UserSelfRegistrationRequirementsRequest[requestId()=5]")},
        {"requirements request without id", readerOf<UserSelfRegistrationRequirementsRequest>(), ArgList(), true,
         QStringLiteral("UserSelfRegistrationRequirementsRequest[Null]"), "Wrong args:"},
        {"requirements", readerOf<UserSelfRegistrationRequirementsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendBool(true); a->appendBool(false); }), false,
         QStringLiteral("UserSelfRegistrationRequirementsResponse[m_requestId=5, m_error=%1, "
                        "m_isUserSelfRegistrationEnabled=true, m_isEmailVerificationRequired=false]")
             .arg(kNoError)},
        {"requirements of two", readerOf<UserSelfRegistrationRequirementsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendBool(true); }), true,
         QStringLiteral("UserSelfRegistrationRequirementsResponse[Null, m_isUserSelfRegistrationEnabled=false, "
                        "m_isEmailVerificationRequired=false]"),
         "Wrong args:"},
        {"name available?", readerOf<IsUserNameAvailableRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendString(QStringLiteral("ada")); }), false,
         QStringLiteral("IsUserNameAvailableRequest[m_userName=ada]")},
        {"name as ByteArray", readerOf<IsUserNameAvailableRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray("ada"); }), true,
         QStringLiteral("IsUserNameAvailableRequest[Null]"), "Wrong args:"},
        {"name available", readerOf<IsUserNameAvailableResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendBool(true); }), false,
         QStringLiteral("IsUserNameAvailableResponse[m_requestId=5, m_error=%1, m_isUserNameAvailable=true]")
             .arg(kNoError)},
        {"name response with error bytes", readerOf<IsUserNameAvailableResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendBool(true); }), true,
         QStringLiteral("IsUserNameAvailableResponse[Null, m_isUserNameAvailable=false]"), "Wrong args:"},
        {"send code", readerOf<SendEmailAddressVerificationCodeRequest>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendString(QStringLiteral("ada")); a->appendString(QStringLiteral("a@example.org"));
         }),
         false,
         QStringLiteral("SendEmailAddressVerificationCodeRequest[requestId()=5, m_userName=ada, "
                        "m_emailAddress=a@example.org]")},
        {"send code without address", readerOf<SendEmailAddressVerificationCodeRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendString(QStringLiteral("ada")); }), true,
         QStringLiteral("SendEmailAddressVerificationCodeRequest[Null]"), "Wrong args:"},
        {"send result 12", readerOf<SendEmailAddressVerificationCodeResponse>(), argsOf([](ArgList *a) {
             // Error number 12 is unknown, so it reads as UnspecifiedError and logs Unhandled
             // case: 12. It writes back as 8, the index of UnspecifiedError in the send list of
             // the Enumerations test.
             a->appendInt32(7); a->appendInt8(12); a->appendString(QStringLiteral("x"));
         }),
         false,
         QStringLiteral("SendEmailAddressVerificationCodeResponse[m_requestId=7, m_error=%1, "
                        "m_sendEmailAddressVerificationCodeError.name()=UnspecifiedError, m_errorString=x]")
             .arg(kNoError),
         "Unhandled case: 12", argsOf([](ArgList *a) {
             a->appendInt32(7); a->appendInt8(8); a->appendString(QStringLiteral("x"));
         }),
         "Wrong args:"},
        {"check code", readerOf<CheckEmailAddressVerificationCodeRequest>(), argsOf([](ArgList *a) {
             // toString prints the verification code. For this type only toLogString, tested at
             // the end of the file, leaves the code out.
             a->appendInt32(5); a->appendString(QStringLiteral("ada")); a->appendString(QStringLiteral("a@example.org"));
             a->appendString(QStringLiteral("493817"));
         }),
         false,
         QStringLiteral("CheckEmailAddressVerificationCodeRequest[requestId()=5, m_userName=ada, "
                        "m_emailAddress=a@example.org, m_verificationCode=493817]")},
        {"check code whose address is an Int32", readerOf<CheckEmailAddressVerificationCodeRequest>(),
         argsOf([](ArgList *a) {
             // An Int32 in the address slot makes the request Null. The row also carries the code
             // 493817 given here.
             a->appendInt32(5); a->appendString(QStringLiteral("ada")); a->appendInt32(1);
             a->appendString(QStringLiteral("493817"));
         }),
         true, QStringLiteral("CheckEmailAddressVerificationCodeRequest[Null]"), "Wrong args:", std::nullopt,
         "493817"},
        {"code valid", readerOf<CheckEmailAddressVerificationCodeResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendBool(false); }), false,
         QStringLiteral("CheckEmailAddressVerificationCodeResponse[m_requestId=5, m_error=%1, "
                        "m_isVerificationCodeValid=false]")
             .arg(kNoError)},
        {"register", readerOf<UserSelfRegistrationRequest>(), argsOf([](ArgList *a) {
             // The password prints only as its size, 7 for 1234567, while the code is printed in
             // full.
             a->appendInt32(5); a->appendString(QStringLiteral("ada")); a->appendString(QStringLiteral("1234567"));
             a->appendString(QStringLiteral("a@example.org")); a->appendString(QStringLiteral("493817"));
         }),
         false,
         QStringLiteral("UserSelfRegistrationRequest[requestId()=5, m_userName=ada, m_password.size()=7, "
                        "m_emailAddress=a@example.org, m_verificationCode=493817]")},
        {"register without code", readerOf<UserSelfRegistrationRequest>(), argsOf([](ArgList *a) {
             // Without the code the request is Null. hunter2 is the password carried by the
             // refused arguments.
             a->appendInt32(5); a->appendString(QStringLiteral("ada")); a->appendString(QStringLiteral("hunter2"));
             a->appendString(QStringLiteral("a@example.org"));
         }),
         true, QStringLiteral("UserSelfRegistrationRequest[Null]"), "Wrong args:", std::nullopt, "hunter2"},
        {"register whose code is an Int32", readerOf<UserSelfRegistrationRequest>(), argsOf([](ArgList *a) {
             // An Int64 in the name slot makes the request Null. The expected log fragment marks
             // arguments 2 and 4 as hidden, which are the password and the code when the request
             // id counts as argument 0.
             a->appendInt32(5); a->appendInt64(1); a->appendString(QStringLiteral("hunter2"));
             a->appendString(QStringLiteral("a@example.org")); a->appendString(QStringLiteral("493817"));
         }),
         true, QStringLiteral("UserSelfRegistrationRequest[Null]"), "(arguments 2, 4 hidden)", std::nullopt,
         "493817"},
        {"registered with one more", readerOf<UserSelfRegistrationResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt8(2); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("UserSelfRegistrationResponse[m_requestId=5, m_error=%1, "
                        "m_userSelfRegistrationError.name()=InvalidUserName]")
             .arg(kNoError),
         nullptr, argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt8(2); })},
        {"registration result 9", readerOf<UserSelfRegistrationResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt8(9); }), false,
         QStringLiteral("UserSelfRegistrationResponse[m_requestId=5, m_error=%1, "
                        "m_userSelfRegistrationError.name()=UnspecifiedError]")
             .arg(kNoError),
         "Unhandled case: 9", argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt8(6); })},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

TEST(SelfRegistrationMessages, Texts)
{
    const struct
    {
        std::shared_ptr<NetworkMessage> message;
        QString text;
    } cases[] = {
        {std::make_shared<UserSelfRegistrationRequest>(4, QStringLiteral("ada"), QStringLiteral("s3cret!"),
                                                       QString(), QStringLiteral("000111")),
         QStringLiteral("UserSelfRegistrationRequest[requestId()=4, m_userName=ada, m_password.size()=7, "
                        "m_emailAddress=, m_verificationCode=000111]")},
        {std::make_shared<UserSelfRegistrationRequest>(), QStringLiteral("UserSelfRegistrationRequest[Null]")},
        {std::make_shared<IsUserNameAvailableRequest>(), QStringLiteral("IsUserNameAvailableRequest[Null]")},
        {std::make_shared<UserSelfRegistrationResponse>(),
         QStringLiteral("UserSelfRegistrationResponse[Null, m_userSelfRegistrationError.name()=NoError]")},
        {std::make_shared<SendEmailAddressVerificationCodeResponse>(
             4, SendEmailAddressVerificationCodeError::TimedOut, QString()),
         QStringLiteral("SendEmailAddressVerificationCodeResponse[m_requestId=4, m_error=%1, "
                        "m_sendEmailAddressVerificationCodeError.name()=TimedOut, m_errorString=]")
             .arg(kNoError)},
        {std::make_shared<CheckEmailAddressVerificationCodeRequest>(),
         QStringLiteral("CheckEmailAddressVerificationCodeRequest[Null]")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.message->toString(), c.text);
}

TEST(SelfRegistrationMessages, Enumerations)
{
    // Lists the names in enumeration order. For each index i, fromInt(i) must round-trip to i and
    // print the name at i, with no log line for any of them.
    const QStringList registrationNames = {
        QStringLiteral("NoError"), QStringLiteral("UserSelfRegistrationDisabled"), QStringLiteral("InvalidUserName"),
        QStringLiteral("InvalidPassword"), QStringLiteral("EmailAddressVerificationFailed"),
        QStringLiteral("CannotCreateUserInDatabase"), QStringLiteral("UnspecifiedError")};
    const QStringList sendNames = {
        QStringLiteral("NoError"), QStringLiteral("UserSelfRegistrationDisabled"),
        QStringLiteral("EmailAddressVerificationDisabled"), QStringLiteral("UsernameIsAlreadyInUse"),
        QStringLiteral("EmailAddressIsAlreadyInUse"), QStringLiteral("InvalidSmtpServerOptions"),
        QStringLiteral("EmailSendingError"), QStringLiteral("TimedOut"), QStringLiteral("UnspecifiedError")};
    {
        LogCapture log;
        for (int i = 0; i < registrationNames.size(); ++i) {
            EXPECT_EQ(UserSelfRegistrationError::fromInt(i).toInt(), i);
            EXPECT_EQ(UserSelfRegistrationError::fromInt(i).name(), registrationNames.at(i));
        }
        for (int i = 0; i < sendNames.size(); ++i) {
            EXPECT_EQ(SendEmailAddressVerificationCodeError::fromInt(i).toInt(), i);
            EXPECT_EQ(SendEmailAddressVerificationCodeError::fromInt(i).name(), sendNames.at(i));
        }
        EXPECT_TRUE(log.messages().isEmpty());
    }
    // Each entry pairs a number that is out of range for at least one list with the value each
    // enumeration must give for it. Registration falls back to 6 and send to 8, each the index of
    // UnspecifiedError in its list. 7 is TimedOut in the send list, so for 7 only registration
    // falls back.
    const struct
    {
        int number;
        int registration;
        int send;
    } unknown[] = {{12, 6, 8}, {-1, 6, 8}, {7, 6, 7}, {9, 6, 8}};
    for (const auto &c : unknown) {
        LogCapture log;
        EXPECT_EQ(UserSelfRegistrationError::fromInt(c.number).toInt(), c.registration) << c.number;
        EXPECT_EQ(SendEmailAddressVerificationCodeError::fromInt(c.number).toInt(), c.send) << c.number;
        // Expects one log line per enumeration that had to fall back: 12, -1 and 9 give two lines,
        // and 7 gives one.
        const int lines = (c.number != c.registration) + (c.number != c.send);
        EXPECT_EQ(log.messages().size(), lines) << c.number;
        if (lines > 0) {
            EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unhandled case: %1").arg(c.number)));
        }
    }
    LogCapture log;
    // Built directly from an out-of-range qint8 rather than through fromInt, the value is kept.
    // name() prints the number itself and logs Unexpected m_value: at critical level.
    EXPECT_EQ(UserSelfRegistrationError(qint8(9)).name(), QStringLiteral("9"));
    EXPECT_EQ(SendEmailAddressVerificationCodeError(qint8(-3)).name(), QStringLiteral("-3"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected m_value: 9")));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected m_value: -3")));
}

// The five answers before login carry no error on the wire, whatever error a
// server might hold, and read none.
TEST(SelfRegistrationMessages, ResponsesWithoutError)
{
    int responses = 0;
    for (const auto &message : user_account_message_samples::filledMessages()) {
        const int type = message->type().toInt();
        // Only responses whose type number lies in 348 to 355 are checked; other messages in the
        // sample list are skipped.
        if (type < 348 || type > 355 || !message->isResponse())
            continue;
        ++responses;
        // No argument of these responses may read as a ByteArray, which is the form the error
        // takes in responses such as SetUserStatusResponse.
        const ArgList args = message->toArgs();
        for (qsizetype i = 0; i < args.count(); ++i) {
            QByteArray bytes;
            EXPECT_FALSE(args.getByteArray(i, &bytes)) << message->toString().toStdString();
        }
        // Round-trips through the full byte form, which createFromByteArray turns back into a
        // message. The unique_ptr owns the result.
        const std::unique_ptr<NetworkMessage> read(NetworkMessage::createFromByteArray(message->toByteArray(false)));
        // ASSERT stops the test before the cast below dereferences an empty result.
        ASSERT_TRUE(read);
        // Whatever error the sample held, the message read back has the default error.
        EXPECT_EQ(static_cast<const Response &>(*read).error(), ResponseError());
    }
    // Exactly four sample responses must fall in the range, so adding one there means changing
    // this count.
    EXPECT_EQ(responses, 4);
    // Expects two arguments, the request id and the Bool, with no error.
    EXPECT_EQ(IsUserNameAvailableResponse(3, true).toArgs().count(), 2);
    // Pins the argument bytes of a self-registration response with NoError, which carry only the
    // request id 3 and the error number.
    EXPECT_EQ(UserSelfRegistrationResponse(3, UserSelfRegistrationError::NoError).toArgs().toByteArray(),
              QByteArray::fromHex("0603000000" "0200"));
}

// Only the text for logs may be logged; for the types marked as not for logs
// it is the type name, so no code and no password reaches a log.
TEST(MessageTextForLogs, MarkedTypesGiveTheirNameOnly)
{
    // Only these two types are marked. SendEmailAddressVerificationCodeRequest is not, nor is a
    // default type or an unknown number such as 30000.
    EXPECT_TRUE(NetworkMessageType(NetworkMessageType::UserSelfRegistrationRequest).isNotForLogs());
    EXPECT_TRUE(NetworkMessageType(NetworkMessageType::CheckEmailAddressVerificationCodeRequest).isNotForLogs());
    EXPECT_FALSE(NetworkMessageType(NetworkMessageType::SendEmailAddressVerificationCodeRequest).isNotForLogs());
    EXPECT_FALSE(NetworkMessageType().isNotForLogs());
    EXPECT_FALSE(NetworkMessageType(qint16(30000)).isNotForLogs());

    const UserSelfRegistrationRequest registration(4, QStringLiteral("ada"), QStringLiteral("pw"),
                                                   QStringLiteral("a@example.org"), QStringLiteral("493817"));
    // toString still prints the code; only toLogString replaces the text with the type name.
    EXPECT_TRUE(registration.toString().contains(QStringLiteral("493817")));
    EXPECT_EQ(registration.toLogString(), QStringLiteral("UserSelfRegistrationRequest"));
    const CheckEmailAddressVerificationCodeRequest check(4, QStringLiteral("ada"), QStringLiteral("a@example.org"),
                                                         QStringLiteral("493817"));
    EXPECT_EQ(check.toLogString(), QStringLiteral("CheckEmailAddressVerificationCodeRequest"));
    const IsUserNameAvailableRequest unmarked(4, QStringLiteral("ada"));
    // For an unmarked type the log text is toString unchanged.
    EXPECT_EQ(unmarked.toLogString(), unmarked.toString());

    // Scans both sample lists of network_message_samples.h, the filled and the default-constructed
    // ones, which the user account samples feed.
    QList<std::shared_ptr<NetworkMessage>> all = network_message_samples::filledMessages();
    all += network_message_samples::nullMessages();
    for (const auto &message : all) {
        const QString text = message->toLogString();
        EXPECT_EQ(text, message->type().isNotForLogs() ? message->type().name() : message->toString());
        // These are the secrets that the sample messages carry. Because the check matches
        // substrings, it also catches s3cret! and new-pw-T3mp.
        for (const char *secret : {"s3cret", "493817", "old-pw", "new-pw", "pw-ada"})
            EXPECT_FALSE(text.contains(QLatin1String(secret))) << text.toStdString();
    }
}

} // namespace client_server_protocol::user_account_messages_test
