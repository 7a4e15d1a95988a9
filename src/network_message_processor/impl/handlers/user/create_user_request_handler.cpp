/*
 * Checks the requested name, then the password, each refusal answering that validator's message.
 * It then takes the engine's next user id and makes sure no user holds it. Only then does it
 * create the user and read it back, so the answer carries what the engine stored.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/user/create_user_response.h"
#include "engine/engine.h"
#include "engine/kestro_user_name_input_validator.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "qtaux/qtaux_core/input_validators/password_input_validator.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>

namespace network_message_processor_impl {

// Creates an active, non-administrator user from a valid new name and password
// and answers the stored user; a refused name or password creates nothing.
client_server_protocol::Response *CreateUserRequestHandler::handle()
{
    Engine *engine = server()->engine();
    // Every refusal echoes the request id and carries an empty User, so a client never gets a
    // half-made user.
    const auto refuse = [this](const QString &text) {
        return new client_server_protocol::CreateUserResponse(m_request.requestId(),
                                                              client_server_protocol::ResponseError(text), User());
    };

    // The name is checked before the password, so a request with both wrong reports only the
    // name's message.
    KestroUserNameInputValidator userNameValidator(engine, nullptr);
    const InputValidationResult userNameResult = userNameValidator.validate(m_request.userName());
    if (!userNameResult.isValid()) {
        return refuse(userNameResult.message());
    }
    // Level 1 is the same password level that self-registration uses.
    PasswordInputValidator passwordValidator(1);
    const InputValidationResult passwordResult = passwordValidator.validate(m_request.password());
    if (!passwordResult.isValid()) {
        return refuse(passwordResult.message());
    }

    UserEngine *userEngine = engine->userEngine();
    const qint64 userId = userEngine->nextUserId();
    // An id that someone holds already would make the look-up below answer
    // that user as the created one.
    if (!userEngine->findUserByUserId(userId).isNull()) {
        qCritical().noquote() << "User already exists with userId=" + QString::number(userId);
        return refuse(QStringLiteral("Cannot create user"));
    }
    // One millisecond value fills both time fields, so a new user's two stored times are equal.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Status Active and the false flag are fixed here; the request supplies only the name,
    // password and properties.
    userEngine->createUser(User(userId, m_request.userName(), User::hashPassword(m_request.password()),
                                UserStatus::Active, false, m_request.userProperties(), now, now));
    // The result of createUser is not checked, so reading the id back is what tells whether the
    // user was stored.
    const User createdUser = userEngine->findUserByUserId(userId);
    if (createdUser.isNull()) {
        return refuse(QStringLiteral("Cannot create user"));
    }
    // An empty error with the stored user means success.
    return new client_server_protocol::CreateUserResponse(m_request.requestId(), {}, createdUser);
}

} // namespace network_message_processor_impl
