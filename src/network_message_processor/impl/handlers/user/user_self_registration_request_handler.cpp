#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/user/user_self_registration_response.h"
#include "engine/engine.h"
#include "engine/kestro_user_name_input_validator.h"
#include "engine/server_property_engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/email_address_verification_data_pool.h"
#include "persistent_data_entities/server_options/user_self_registration_options.h"
#include "persistent_data_entities/user/user.h"
#include "qtaux/qtaux_core/input_validators/password_input_validator.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>

namespace network_message_processor_impl {

// Creates an Active, non-administrator user from a client before login, when
// self-registration is enabled. Refused in this order: registration disabled,
// a name the rules refuse or a user holds, a password of 0 or more than 128
// characters, and, when verification is required, a code that does not match
// the pending one of the name and address (the user then gets that address).
// A user that cannot be stored, or a new id that a user holds already,
// answers CannotCreateUserInDatabase. No session is made; the client logs in
// afterwards.
client_server_protocol::Response *UserSelfRegistrationRequestHandler::handle()
{
    using client_server_protocol::UserSelfRegistrationError;
    const auto answer = [this](UserSelfRegistrationError error) {
        return new client_server_protocol::UserSelfRegistrationResponse(m_request.requestId(), error);
    };
    Engine *engine = server()->engine();
    const UserSelfRegistrationOptions options = engine->serverPropertyEngine()->userSelfRegistrationOptions();
    if (!options.isUserSelfRegistrationEnabled()) {
        return answer(UserSelfRegistrationError::UserSelfRegistrationDisabled);
    }
    if (!KestroUserNameInputValidator(engine, nullptr).validate(m_request.userName()).isValid()) {
        return answer(UserSelfRegistrationError::InvalidUserName);
    }
    // Strength level 1: printable characters without blanks.
    if (!PasswordInputValidator(1).validate(m_request.password()).isValid()) {
        return answer(UserSelfRegistrationError::InvalidPassword);
    }
    UserProperties properties;
    if (options.isEmailVerificationRequired()) {
        const EmailAddressVerificationData pending =
            EmailAddressVerificationDataPool::instance(server())->findByUserName(m_request.userName());
        if (!pending.matches(m_request.userName(), m_request.emailAddress(), m_request.verificationCode())) {
            return answer(UserSelfRegistrationError::EmailAddressVerificationFailed);
        }
        properties.setEmailAddress(pending.emailAddress());
    }
    UserEngine *userEngine = engine->userEngine();
    const qint64 userId = userEngine->nextUserId();
    // An id that someone holds already would make the look-up below answer
    // that user as the registered one.
    if (!userEngine->findUserByUserId(userId).isNull()) {
        qCritical().noquote() << "User already exists with userId=" + QString::number(userId);
        return answer(UserSelfRegistrationError::CannotCreateUserInDatabase);
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    userEngine->createUser(User(userId, m_request.userName(), User::hashPassword(m_request.password()),
                                UserStatus::Active, false, properties, now, now));
    if (userEngine->findUserByUserId(userId).isNull()) {
        return answer(UserSelfRegistrationError::CannotCreateUserInDatabase);
    }
    return answer(UserSelfRegistrationError::NoError);
}

} // namespace network_message_processor_impl
