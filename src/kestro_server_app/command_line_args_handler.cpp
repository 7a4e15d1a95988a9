/*
 * Runs at most one account command per call of execute, and each command checks all its input
 * before writing, so a refusal leaves the user engine untouched. Both commands store the password
 * only as User::hashPassword gives it and stamp times with the current epoch milliseconds. The
 * password change rebuilds the found user around the new hash, hands it to updateUser, and then
 * removes its stored sessions and web API token through UserSignInRevoker.
 */
#include "kestro_server_app/command_line_args_handler.h"

#include "engine/engine.h"
#include "engine/kestro_user_name_input_validator.h"
#include "engine/user_engine.h"
#include "kestro_server_core/user_sign_in_revoker.h"
#include "persistent_data_entities/user/user.h"
#include "qtaux/qtaux_core/input_validators/password_input_validator.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>

CommandLineArgsHandler::CommandLineArgsHandler(const CommandLineArgs &commandLineArgs)
    : m_commandLineArgs(commandLineArgs)
{
}

bool CommandLineArgsHandler::hasCommand() const
{
    return m_commandLineArgs.m_createAdmin || m_commandLineArgs.m_changePassword;
}

bool CommandLineArgsHandler::execute(Engine *engine) const
{
    // Create-admin is checked first, so when both flags are set only it runs and the password
    // change is skipped.
    if (m_commandLineArgs.m_createAdmin) {
        return executeCreateAdminCommand(engine);
    }
    if (m_commandLineArgs.m_changePassword) {
        return executeUpdateUserPasswordCommand(engine);
    }
    // No command counts as success, so the start goes on.
    return true;
}

bool CommandLineArgsHandler::executeCreateAdminCommand(Engine *engine) const
{
    const QString &userName = m_commandLineArgs.m_userName;
    const QString refusal = QStringLiteral("Failed to create user with admin rights. ");

    KestroUserNameInputValidator userNameValidator(engine, nullptr);
    const InputValidationResult userNameResult = userNameValidator.validate(userName);
    // The name is checked before the password, so a bad name is reported even when the password
    // would also be refused.
    if (!userNameResult.isValid()) {
        qCritical().noquote() << refusal + userNameResult.message();
        return false;
    }
    PasswordInputValidator passwordValidator(1);
    const InputValidationResult passwordResult = passwordValidator.validate(m_commandLineArgs.m_password);
    if (!passwordResult.isValid()) {
        qCritical().noquote() << refusal + passwordResult.message();
        return false;
    }

    // The nickname is derived from the name: user "ops" gets "Administrator ops".
    UserProperties properties;
    properties.setNickname(QStringLiteral("Administrator ") + userName);
    // One timestamp serves as both creation and update time, so a new user's two times are equal.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The fifth argument is the admin flag, as the rebuild below fills that slot with isAdmin().
    const User user(engine->userEngine()->nextUserId(), userName, User::hashPassword(m_commandLineArgs.m_password),
                    UserStatus::Active, true, properties, now, now);
    engine->userEngine()->createUser(user);
    qInfo().noquote() << QStringLiteral("Admin account created. Username: ") + userName;
    return true;
}

bool CommandLineArgsHandler::executeUpdateUserPasswordCommand(Engine *engine) const
{
    const QString &userName = m_commandLineArgs.m_userName;

    // The password is checked before the lookup, so a refused password is reported even for an
    // unknown user.
    PasswordInputValidator passwordValidator(1);
    const InputValidationResult passwordResult = passwordValidator.validate(m_commandLineArgs.m_password);
    if (!passwordResult.isValid()) {
        qCritical().noquote() << QStringLiteral("Failed to update user password. ") + passwordResult.message();
        return false;
    }

    const User found = engine->userEngine()->findUserByUserName(userName);
    if (found.isNull()) {
        qCritical().noquote() << QStringLiteral("User with username: ") + userName + QStringLiteral(" not found.");
        return false;
    }

    // Only the hash and the update time change; id, name, status, admin flag, properties and
    // creation time come from found.
    const User updated(found.userId(), found.userName(), User::hashPassword(m_commandLineArgs.m_password),
                       found.status(), found.isAdmin(), found.properties(), found.createdUtcMillis(),
                       QDateTime::currentMSecsSinceEpoch());
    engine->userEngine()->updateUser(updated);
    qInfo().noquote() << QStringLiteral("Successfully updated password of user: ") + userName;
    // No server runs yet to end the live sessions: what a restart would bring
    // back goes here.
    const int endedSessions = UserSignInRevoker::deleteStoredUserSessions(engine, found.userId());
    const bool revokedToken = UserSignInRevoker::revokeWebApiAccessToken(engine, found.userId());
    // With 3 sessions and a revoked token: "Ended 3 stored session(s) of user bob and revoked its
    // web API access token."; without a token the last clause is empty.
    qInfo().noquote() << QStringLiteral("Ended %1 stored session(s) of user %2%3.")
                             .arg(endedSessions)
                             .arg(userName,
                                  revokedToken ? QStringLiteral(" and revoked its web API access token") : QString());
    // True even when no session or token was removed.
    return true;
}
