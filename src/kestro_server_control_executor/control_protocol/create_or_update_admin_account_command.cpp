/*
 * Reads and writes the control server's admin-account order as a three-item argument list: user
 * name, password hash, modification time. fromArgs reads the items in that order. On any read
 * error it logs the list with the hash item removed and returns the null command. toArgs appends
 * the items in the same order, so the two stay matched by position.
 */
#include "kestro_server_control_executor/control_protocol/create_or_update_admin_account_command.h"

#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"

#include <QtCore/QDebug>

namespace kestro_server_control_protocol {

namespace create_or_update_admin_account_command {

// Position of the hash in the list (0 user name, 1 hash, 2 time); it must follow the order that
// toArgs writes and fromArgs reads.
constexpr qsizetype kPasswordHashIndex = 1;

} // namespace create_or_update_admin_account_command

CreateOrUpdateAdminAccountCommand::CreateOrUpdateAdminAccountCommand()
    : NetworkMessage(NetworkMessageType::CreateOrUpdateAdminAccountCommand, true)
{
}

CreateOrUpdateAdminAccountCommand::CreateOrUpdateAdminAccountCommand(const QString &userName,
                                                                     const QString &passwordHash,
                                                                     qint64 lastModifiedUtcMillis)
    : NetworkMessage(NetworkMessageType::CreateOrUpdateAdminAccountCommand, false)
    , m_userName(userName)
    , m_passwordHash(passwordHash)
    , m_lastModifiedUtcMillis(lastModifiedUtcMillis)
{
}

CreateOrUpdateAdminAccountCommand CreateOrUpdateAdminAccountCommand::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const QString userName = reader.readString();
    const QString passwordHash = reader.readString();
    const qint64 lastModifiedUtcMillis = reader.readInt64();
    // hasError is checked once, after all three reads, so a failure in any of them gives the null
    // command.
    if (reader.hasError()) {
        // The hash never reaches a log, not even a malformed one.
        ArgList shown = args;
        // The note naming the hidden argument is added only when removeAt reports that it removed
        // an item at that index.
        const bool hidden = shown.removeAt(create_or_update_admin_account_command::kPasswordHashIndex);
        qCritical().noquote() << "Wrong args:" << shown.toString()
                              << (hidden ? QStringLiteral("(argument %1 hidden)")
                                               .arg(create_or_update_admin_account_command::kPasswordHashIndex)
                                         : QString());
        return CreateOrUpdateAdminAccountCommand();
    }
    return CreateOrUpdateAdminAccountCommand(userName, passwordHash, lastModifiedUtcMillis);
}

ArgList CreateOrUpdateAdminAccountCommand::toArgs() const
{
    ArgList args;
    args.appendString(m_userName);
    args.appendString(m_passwordHash);
    args.appendInt64(m_lastModifiedUtcMillis);
    return args;
}

QString CreateOrUpdateAdminAccountCommand::toString() const
{
    // This message does not go through debugText, so a null command still lists its fields, with
    // isNull() shown as one of the members.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("isNull()"), isNull());
    builder.add(QStringLiteral("m_userName"), m_userName);
    builder.add(QStringLiteral("m_passwordHash"), m_passwordHash);
    builder.add(QStringLiteral("m_lastModifiedUtcMillis"), QString::number(m_lastModifiedUtcMillis));
    return builder.toString();
}

} // namespace kestro_server_control_protocol
