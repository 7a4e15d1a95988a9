/*
 * Builds fixed sample messages for the user account, user picture, self-registration and e-mail
 * verification parts of the protocol. filledMessages returns one instance of each listed message
 * type, built with concrete fields from the small helpers above it. nullMessages returns the same
 * types in the same order, each default-constructed. The helpers reuse one set of profile and
 * picture values, so a change to sampleProperties or samplePicture reaches every message that
 * carries them. The passwords and the verification code used here are the strings that the log
 * test in user_account_messages_test.cpp searches for, so renaming them means changing that test
 * too.
 */
#pragma once

#include "client_server_protocol/administration_and_options/force_user_to_change_its_password_request.h"
#include "client_server_protocol/administration_and_options/force_user_to_change_its_password_response.h"
#include "client_server_protocol/administration_and_options/import_users_request.h"
#include "client_server_protocol/administration_and_options/import_users_response.h"
#include "client_server_protocol/administration_and_options/set_user_admin_role_request.h"
#include "client_server_protocol/session/renew_web_api_access_token_request.h"
#include "client_server_protocol/user/check_email_address_verification_code_request.h"
#include "client_server_protocol/user/check_email_address_verification_code_response.h"
#include "client_server_protocol/user/create_user_request.h"
#include "client_server_protocol/user/create_user_response.h"
#include "client_server_protocol/user/is_user_name_available_request.h"
#include "client_server_protocol/user/is_user_name_available_response.h"
#include "client_server_protocol/user/search_user_request.h"
#include "client_server_protocol/user/search_user_response.h"
#include "client_server_protocol/user/send_email_address_verification_code_request.h"
#include "client_server_protocol/user/send_email_address_verification_code_response.h"
#include "client_server_protocol/user/set_user_name_request.h"
#include "client_server_protocol/user/set_user_name_response.h"
#include "client_server_protocol/user/set_user_password_request.h"
#include "client_server_protocol/user/set_user_password_response.h"
#include "client_server_protocol/user/set_user_picture_request.h"
#include "client_server_protocol/user/set_user_profile_fields_request.h"
#include "client_server_protocol/user/set_user_status_request.h"
#include "client_server_protocol/user/user_picture_changed_event.h"
#include "client_server_protocol/user/user_picture_request.h"
#include "client_server_protocol/user/user_picture_response.h"
#include "client_server_protocol/user/user_pictures_checksum_request.h"
#include "client_server_protocol/user/user_pictures_checksum_response.h"
#include "client_server_protocol/user/user_self_registration_request.h"
#include "client_server_protocol/user/user_self_registration_requirements_request.h"
#include "client_server_protocol/user/user_self_registration_requirements_response.h"
#include "client_server_protocol/user/user_self_registration_response.h"
#include "client_server_protocol/user/user_thumbnails_request.h"
#include "client_server_protocol/user/user_thumbnails_response.h"
#include "client_server_protocol/user/users_by_user_ids_request.h"
#include "client_server_protocol/user/users_by_user_ids_response.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QMap>

#include <memory>

// Samples of the user account, user picture, self-registration and e-mail
// verification messages, for the lists of network_message_samples.h.
namespace user_account_message_samples {

// Returns a profile with every setter shown given a non-default value, including two phone
// numbers. Its toString and toByteArray therefore differ from those of a default UserProperties,
// and the reading tests rely on that difference to tell a profile that was read from one that fell
// back to the default.
inline UserProperties sampleProperties()
{
    UserProperties properties;
    properties.setFirstName(QStringLiteral("Ada"));
    properties.setLastName(QStringLiteral("Lovelace"));
    properties.setDateOfBirth(QDate(1990, 12, 10));
    properties.setEmailAddresses({QStringLiteral("ada@example.org")});
    properties.setPhoneNumbers({QStringLiteral("+1 555 0100"), QStringLiteral("+1 555 0101")});
    return properties;
}

// Returns three users whose order the round-trip test checks by index. Index 0 is full, with
// password pw-ada and {5} as its last id set. Index 1 is a default UserToImport that must come
// back null. Index 2 has an empty password, default properties, an empty first id set and status
// Suspended.
inline QList<UserToImport> sampleUsersToImport()
{
    // The default UserToImport in the middle checks that a null element neither ends the list nor
    // shifts the element after it.
    return {UserToImport(QStringLiteral("ada"), QStringLiteral("pw-ada"), UserStatus::Active, true,
                         sampleProperties(), FlatSet<qint64>{3, 5}, FlatSet<qint64>{5}),
            UserToImport(),
            UserToImport(QStringLiteral("bob"), QString(), UserStatus::Suspended, false, UserProperties(),
                         FlatSet<qint64>(), FlatSet<qint64>{8})};
}

// Builds a user with an empty password hash. The last time argument is the base time plus userId,
// so users with different ids also differ there: id 7 gives 1700000000007 and id 3 gives
// 1700000000003.
inline User sampleUser(qint64 userId, const QString &userName)
{
    return User(userId, userName, QString(), UserStatus::Active, false, sampleProperties(), 1700000000000,
                1700000000000 + userId);
}

// A user as stored, with its password hash.
inline User sampleStoredUser()
{
    // The password goes through User::hashPassword, so the plain s3cret is not passed in as a
    // field. The admin flag is true, unlike in sampleUser.
    return User(12, QStringLiteral("ada"), User::hashPassword(QStringLiteral("s3cret")), UserStatus::Active, true,
                sampleProperties(), 1700000000000, 1700000000500);
}

inline UserPicture samplePicture()
{
    // The length 20 is given explicitly and matches the bytes of the literal, so the size of the
    // image data does not depend on scanning for a terminating zero.
    return UserPicture(12, QByteArray("\x89PNG\r\n\x1a\n-image-bytes", 20), UserPictureProperties(), 1700000000000,
                       1700000000900);
}

// A request and its response share a request id, for example 90 for CreateUserRequest and
// CreateUserResponse and 350 for the self-registration pair. UserPictureChangedEvent takes no id.
inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> filledMessages()
{
    using namespace client_server_protocol;
    // One error is shared by the responses that take an error, which gives them a non-default code
    // and text. ForceUserToChangeItsPasswordResponse is built with a default ResponseError
    // instead. The self-registration, name-availability and verification responses take no error
    // at all.
    const ResponseError error(ResponseErrorCode::ClientError, QStringLiteral("no such user"));
    // MessageTextForLogs checks that the secret strings here never reach a log text: s3cret,
    // s3cret!, old-pw, new-pw, new-pw-T3mp, 493817, and pw-ada through sampleUsersToImport. Its
    // substring check on new-pw also covers new-pw-T3mp. ResponsesWithoutError counts exactly four
    // responses from this list in the type range 348 to 355, so adding or removing a response
    // there changes that count.
    return {
        std::make_shared<CreateUserRequest>(90, QStringLiteral("ada"), QStringLiteral("s3cret"), sampleProperties()),
        std::make_shared<SetUserNameRequest>(105, 12, QStringLiteral("ada2")),
        std::make_shared<SetUserPasswordRequest>(107, 12, QStringLiteral("old-pw"), QStringLiteral("new-pw")),
        std::make_shared<SetUserProfileFieldsRequest>(172, 12, sampleProperties()),
        std::make_shared<SetUserProfileFieldsResponse>(172, error),
        std::make_shared<SetUserAdminRoleRequest>(174, 12, true),
        std::make_shared<SetUserAdminRoleResponse>(174, error),
        std::make_shared<SetUserStatusRequest>(178, 12, UserStatus::DeletionInProgress),
        std::make_shared<SetUserStatusResponse>(178, error),
        std::make_shared<UsersByUserIdsRequest>(99, FlatSet<qint64>{12, 4, 7}),
        std::make_shared<RenewWebApiAccessTokenRequest>(243, 12, 1700000000000),
        std::make_shared<ImportUsersRequest>(362, sampleUsersToImport()),
        std::make_shared<ImportUsersResponse>(362, error),
        std::make_shared<UserPicturesChecksumRequest>(17),
        std::make_shared<UserPictureRequest>(19, 12, 1700000000000),
        std::make_shared<UserThumbnailsRequest>(208, FlatSet<qint64>{9, 2}),
        std::make_shared<UserSelfRegistrationRequirementsRequest>(348),
        std::make_shared<UserSelfRegistrationRequirementsResponse>(348, true, true),
        std::make_shared<IsUserNameAvailableRequest>(212, QStringLiteral("ada")),
        std::make_shared<IsUserNameAvailableResponse>(212, true),
        std::make_shared<SendEmailAddressVerificationCodeRequest>(352, QStringLiteral("ada"),
                                                                  QStringLiteral("ada@example.org")),
        std::make_shared<SendEmailAddressVerificationCodeResponse>(
            352, SendEmailAddressVerificationCodeError::EmailSendingError,
            QStringLiteral("SmtpClient::ErrorCode: 3")),
        std::make_shared<CheckEmailAddressVerificationCodeRequest>(354, QStringLiteral("ada"),
                                                                   QStringLiteral("ada@example.org"),
                                                                   QStringLiteral("493817")),
        std::make_shared<CheckEmailAddressVerificationCodeResponse>(354, true),
        std::make_shared<UserSelfRegistrationRequest>(350, QStringLiteral("ada"), QStringLiteral("s3cret!"),
                                                      QStringLiteral("ada@example.org"), QStringLiteral("493817")),
        std::make_shared<UserSelfRegistrationResponse>(350, UserSelfRegistrationError::InvalidPassword),
        std::make_shared<CreateUserResponse>(90, error, sampleStoredUser()),
        std::make_shared<UsersByUserIdsResponse>(
            99, UserSet({sampleUser(7, QStringLiteral("bob")), sampleUser(3, QStringLiteral("cy"))})),
        std::make_shared<SetUserNameResponse>(105, error, 12),
        std::make_shared<SetUserPasswordResponse>(107, error, 12),
        std::make_shared<SearchUserRequest>(206, QStringLiteral("ad")),
        std::make_shared<SearchUserResponse>(
            206, QList<User>{sampleUser(7, QStringLiteral("bob")), sampleUser(3, QStringLiteral("cy"))}),
        std::make_shared<ForceUserToChangeItsPasswordRequest>(304, 12),
        std::make_shared<ForceUserToChangeItsPasswordResponse>(304, ResponseError(), 12, QStringLiteral("new-pw-T3mp")),
        std::make_shared<UserPicturesChecksumResponse>(17, QByteArray(20, '\x01'), QByteArray(20, '\xab')),
        std::make_shared<UserPictureResponse>(19, UserPictureResponse::CreatedOrUpdated, 12, samplePicture()),
        std::make_shared<UserPictureChangedEvent>(samplePicture()),
        std::make_shared<SetUserPictureRequest>(176, 12, samplePicture().imageData(), UserPictureProperties()),
        std::make_shared<SetUserPictureResponse>(176, error),
        std::make_shared<UserThumbnailsResponse>(
            208, QMap<qint64, QByteArray>{{9, QByteArray("thumb-9")}, {4, QByteArray()}}),
    };
}

// Default construction gives the Null form, which toString prints as Type[Null]. Some responses
// add their own fields after Null.
inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> nullMessages()
{
    using namespace client_server_protocol;
    return {
        std::make_shared<CreateUserRequest>(),
        std::make_shared<SetUserNameRequest>(),
        std::make_shared<SetUserPasswordRequest>(),
        std::make_shared<SetUserProfileFieldsRequest>(),
        std::make_shared<SetUserProfileFieldsResponse>(),
        std::make_shared<SetUserAdminRoleRequest>(),
        std::make_shared<SetUserAdminRoleResponse>(),
        std::make_shared<SetUserStatusRequest>(),
        std::make_shared<SetUserStatusResponse>(),
        std::make_shared<UsersByUserIdsRequest>(),
        std::make_shared<RenewWebApiAccessTokenRequest>(),
        std::make_shared<ImportUsersRequest>(),
        std::make_shared<ImportUsersResponse>(),
        std::make_shared<UserPicturesChecksumRequest>(),
        std::make_shared<UserPictureRequest>(),
        std::make_shared<UserThumbnailsRequest>(),
        std::make_shared<UserSelfRegistrationRequirementsRequest>(),
        std::make_shared<UserSelfRegistrationRequirementsResponse>(),
        std::make_shared<IsUserNameAvailableRequest>(),
        std::make_shared<IsUserNameAvailableResponse>(),
        std::make_shared<SendEmailAddressVerificationCodeRequest>(),
        std::make_shared<SendEmailAddressVerificationCodeResponse>(),
        std::make_shared<CheckEmailAddressVerificationCodeRequest>(),
        std::make_shared<CheckEmailAddressVerificationCodeResponse>(),
        std::make_shared<UserSelfRegistrationRequest>(),
        std::make_shared<UserSelfRegistrationResponse>(),
        std::make_shared<CreateUserResponse>(),
        std::make_shared<UsersByUserIdsResponse>(),
        std::make_shared<SetUserNameResponse>(),
        std::make_shared<SetUserPasswordResponse>(),
        std::make_shared<SearchUserRequest>(),
        std::make_shared<SearchUserResponse>(),
        std::make_shared<ForceUserToChangeItsPasswordRequest>(),
        std::make_shared<ForceUserToChangeItsPasswordResponse>(),
        std::make_shared<UserPicturesChecksumResponse>(),
        std::make_shared<UserPictureResponse>(),
        std::make_shared<UserPictureChangedEvent>(),
        std::make_shared<SetUserPictureRequest>(),
        std::make_shared<SetUserPictureResponse>(),
        std::make_shared<UserThumbnailsResponse>(),
    };
}

} // namespace user_account_message_samples
