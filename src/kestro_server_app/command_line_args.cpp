/*
 * Parses the server's command line into CommandLineArgs. Any refused value ends the process with
 * exit code 1 after a critical log line. The constructor first strips the cloud switch by hand,
 * because its presence decides which options exist. It then registers the options, builds the help
 * text with its examples, and reads each value in turn. Along the way it checks the listen
 * address, the storage directory, and the combinations of the account options. The helpers in
 * command_line_args_impl quote option names for messages, format help examples, and turn option
 * text into numbers and host-port pairs.
 */
#include "kestro_server_app/command_line_args.h"

#include "qtaux/qtaux_core/input_validators/password_input_validator.h"
#include "qtaux/qtaux_core/input_validators/user_name_input_validator.h"

#include <QtCore/QCommandLineOption>
#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QStringList>

#include <cstdlib>

namespace command_line_args_impl {

// This name is matched literally, dashes included, against the raw argument list. The other names
// are given to the parser without dashes.
const QString kCloudSwitch = QStringLiteral("--cloud");
const QString kListen = QStringLiteral("listen");
const QString kStorageDir = QStringLiteral("storage-dir");
const QString kCreateAdmin = QStringLiteral("create-admin");
const QString kChangePassword = QStringLiteral("change-password");
const QString kUserName = QStringLiteral("username");
const QString kPassword = QStringLiteral("password");
const QString kControlServer = QStringLiteral("control-server");
const QString kIdleTimeoutInSec = QStringLiteral("idle-timeout-in-sec");
const QString kWebApiSessionTimeout = QStringLiteral("web-api-session-timeout");
const QString kMobileSessionTimeout = QStringLiteral("mobile-session-timeout");
const QString kTestDataFillerConfig = QStringLiteral("test-data-filler-config");
const QString kWebRootDir = QStringLiteral("web-root-dir");
const QString kLogDir = QStringLiteral("log-dir");
// Used both as the value name in the help text and in the message for a malformed host-port value.
const QString kHostPortValueName = QStringLiteral("HOST:PORT");
// A relative path, so it is resolved against the working directory.
const QString kDefaultStorageDir = QStringLiteral("./storage");

QString quoted(const QString &optionName)
{
    // Gives the form used in messages: quoted(kListen) is '--listen', single quotes included.
    return QStringLiteral("'--") + optionName + QLatin1Char('\'');
}

// One usage example of the help text: the program as invoked, then each
// option with its value; a switch (empty value) leaves one blank before the
// next option.
QString helpExample(const QString &title, const QList<QPair<QString, QString>> &options)
{
    // Each example starts on a new paragraph with argument 0, the program path as it was invoked.
    // value(0) gives an empty string if the argument list is empty.
    QString text = QStringLiteral("\r\n\r\nExample (") + title + QStringLiteral("):\r\n  ")
        + QCoreApplication::arguments().value(0);
    for (const auto &option : options) {
        if (!text.endsWith(QLatin1Char(' '))) {
            text += QLatin1Char(' ');
        }
        text += QStringLiteral("--") + option.first + QLatin1Char(' ') + option.second;
    }
    return text;
}

[[noreturn]] void refuse(const QString &message)
{
    qCritical().noquote() << message;
    // Exit code 1 matches the code the help text gives for a refused command line. std::exit does
    // not run the destructors of objects on the caller's stack.
    std::exit(1);
}

// An absent or empty value gives the default; otherwise a decimal number that
// fits 32 bits, else the process ends.
qint32 readNumber(const QCommandLineParser &parser, const QString &optionName, qint32 defaultValue)
{
    const QString text = parser.value(optionName);
    if (text.isEmpty()) {
        return defaultValue;
    }
    bool ok = false;
    // Only base 10 is accepted, so "0x10" is refused. "3000000000" does not fit 32 bits, so ok is
    // false and the process ends.
    const qint32 value = text.toInt(&ok, 10);
    if (!ok) {
        refuse(QStringLiteral("The ") + quoted(optionName) + QStringLiteral(" option is invalid."));
    }
    return value;
}

HostPort readHostPort(const QCommandLineParser &parser, const QString &optionName)
{
    const QString text = parser.value(optionName);
    // listen has no default, so an absent or empty value ends the process. Text that
    // HostPort::fromString reports as null is refused as well.
    if (text.isEmpty()) {
        refuse(QStringLiteral("The ") + quoted(optionName) + QStringLiteral(" option is required."));
    }
    const HostPort hostPort = HostPort::fromString(text);
    if (hostPort.isNull()) {
        refuse(QStringLiteral("Invalid ") + quoted(optionName) + QStringLiteral(" option. ") + kHostPortValueName
               + QStringLiteral(" format is expected."));
    }
    return hostPort;
}

} // namespace command_line_args_impl

CommandLineArgs::CommandLineArgs(QCoreApplication &application)
{
    namespace impl = command_line_args_impl;

    QStringList arguments = application.arguments();
    // removeAll drops every copy of --cloud. The switch must be gone before parsing, because the
    // parser knows no such option and would reject the command line.
    m_isCloudModeEnabled = arguments.removeAll(impl::kCloudSwitch) > 0;

    QCommandLineParser parser;
    // In this mode, -listen is read the same as --listen.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();

    UserNameInputValidator userNameValidator;
    PasswordInputValidator passwordValidator(1);
    // Shared by the user-name and password help lines, which name both account switches.
    const QString switches = impl::quoted(impl::kCreateAdmin) + QStringLiteral(" or ")
        + impl::quoted(impl::kChangePassword);

    QList<QCommandLineOption> options;
    options << QCommandLineOption(
        impl::kListen,
        QStringLiteral("Causes the Kestro Server to listen on the interface specified by HOST:PORT. HOST is an IPv4 "
                       "address, an IPv6 address in brackets such as [::1], or a host name that resolves to an "
                       "address of this machine (localhost listens on 127.0.0.1); 0.0.0.0 or [::] listens on every "
                       "interface."),
        impl::kHostPortValueName);
    // Because this option has a default, parser.value returns ./storage when it is absent. Only an
    // explicit empty value reaches the check further down.
    options << QCommandLineOption(impl::kStorageDir,
                                  QStringLiteral("The directory where Kestro Server will keep database and attachments. "
                                                 "Default: ") + impl::kDefaultStorageDir + QLatin1Char('.'),
                                  QStringLiteral("STORAGE_DIR"), impl::kDefaultStorageDir);
    options << QCommandLineOption(impl::kCreateAdmin,
                                  QStringLiteral("Create a new user with administrator rights at start-up. When it is "
                                                 "refused, the program ends with exit code 1 before it listens."));
    options << QCommandLineOption(impl::kChangePassword,
                                  QStringLiteral("Change the password of an existing user at start-up, ending the "
                                                 "user's sessions and web API access token. When it is refused, the "
                                                 "program ends with exit code 1 before it listens."));
    options << QCommandLineOption(impl::kUserName,
                                  QStringLiteral("Specifies username for ") + switches + QStringLiteral(" option. ")
                                      + userNameValidator.hintText(),
                                  QStringLiteral("USER_NAME"));
    options << QCommandLineOption(impl::kPassword,
                                  QStringLiteral("Specifies password for ") + switches + QStringLiteral(" option ")
                                      + passwordValidator.hintText(),
                                  QStringLiteral("USER_PASSWORD"));
    // These two options are registered only in cloud mode. Without --cloud, the parser rejects
    // them as unknown options.
    if (m_isCloudModeEnabled) {
        options << QCommandLineOption(impl::kControlServer,
                                      QStringLiteral("Causes the Kestro Server to connect to Control Server on "
                                                     "HOST:PORT when run in daemon mode."),
                                      impl::kHostPortValueName);
        options << QCommandLineOption(
            impl::kIdleTimeoutInSec,
            QStringLiteral("Causes the Kestro Server to quit if not connections for specified seconds."),
            QStringLiteral("IDLE_TIMEOUT"));
    }
    options << QCommandLineOption(impl::kWebApiSessionTimeout,
                                  QStringLiteral("Specifies the time, in seconds, between web-api client requests "
                                                 "before the server will invalidate the user session. Default value "
                                                 "is 1800."),
                                  QStringLiteral("T"));
    options << QCommandLineOption(impl::kMobileSessionTimeout,
                                  QStringLiteral("Specifies the time, in seconds, between mobile client logins "
                                                 "before the server will invalidate the user session. Default value "
                                                 "is 604800."),
                                  QStringLiteral("T"));
    QCommandLineOption testDataFillerConfigOption(
        impl::kTestDataFillerConfig,
        QStringLiteral("Specifies the path to the configuration file for filling the database with test data."),
        QStringLiteral("TEST_DATA_DIR"));
    // Left out of --help output but still accepted on the command line.
    testDataFillerConfigOption.setFlags(QCommandLineOption::HiddenFromHelp);
    options << testDataFillerConfigOption;
    options << QCommandLineOption(
        impl::kWebRootDir, QStringLiteral("Specifies the path to the directory containing static web resources."),
        QStringLiteral("WEB_ROOT_DIR"));
    options << QCommandLineOption(impl::kLogDir,
                                  QStringLiteral("The directory where Kestro Server will keep logs. Specifying this "
                                                 "option enables log write to a file. Default: none, the log goes to "
                                                 "standard output and standard error only. A directory that cannot "
                                                 "be used (a file, a path that cannot be created, or a directory in "
                                                 "which no file can be created) is replaced by the default one under "
                                                 "the home directory, with a warning naming both. When that one "
                                                 "cannot be used either, one warning on standard error says that no "
                                                 "log file is written and names both directories."),
                                  QStringLiteral("LOGS_DIR"));
    parser.addOptions(options);

    // One listen value is shared by all four examples, so every example starts from the same
    // minimal command.
    const QString listenExample = QStringLiteral("127.0.0.1:7777");
    parser.setApplicationDescription(
        QStringLiteral("\r\nThe Kestro Server is the server-side part of Kestro Corporate Messenger")
        + impl::helpExample(QStringLiteral("in minimal configuration"), {{impl::kListen, listenExample}})
        + impl::helpExample(QStringLiteral("set server storage directory"),
                            {{impl::kListen, listenExample}, {impl::kStorageDir, impl::kDefaultStorageDir}})
        + impl::helpExample(QStringLiteral("create a new user with administrator rights"),
                            {{impl::kListen, listenExample},
                             {impl::kCreateAdmin, QString()},
                             {impl::kUserName, QStringLiteral("admin")},
                             {impl::kPassword, QStringLiteral("plomev")}})
        + impl::helpExample(QStringLiteral("change the password of an existing user"),
                            {{impl::kListen, listenExample},
                             {impl::kChangePassword, QString()},
                             {impl::kUserName, QStringLiteral("admin")},
                             {impl::kPassword, QStringLiteral("plomev")}})
        + QStringLiteral(
            "\r\n\r\nExit codes:\r\n"
            "  0    normal stop, --help, --version\r\n"
            "  1    refused command line, refused account command (--create-admin, --change-password) "
            "or failed start\r\n"
            "  21   crash (a fault signal such as SIGSEGV, or SIGABRT: an abort); a crash report was written\r\n"
            "  255  the listen address cannot be listened on"));

    // Fewer than two arguments means nothing follows the program path once --cloud has been
    // removed. Help is then printed, and showHelp ends the process with exit code 1.
    if (arguments.size() < 2) {
        parser.showHelp(1);
    }
    // process handles --help and --version itself, and it ends the process on an unknown option or
    // a missing value. The checks below therefore see only registered options.
    parser.process(arguments);

    // Read first, so a command line without a usable listen address is refused before any other
    // value is examined.
    m_listen = impl::readHostPort(parser, impl::kListen);

    m_storageDir = parser.value(impl::kStorageDir);
    // Reached only with an explicit empty value such as --storage-dir="", because the default
    // covers the absent case.
    if (m_storageDir.isEmpty()) {
        impl::refuse(QStringLiteral("The ") + impl::quoted(impl::kStorageDir) + QStringLiteral(" option is required."));
    }

    m_createAdmin = parser.isSet(impl::kCreateAdmin);
    m_changePassword = parser.isSet(impl::kChangePassword);
    m_userName = parser.value(impl::kUserName);
    m_password = parser.value(impl::kPassword);
    // Both switches and both values are read before they are checked, so the combinations can be
    // compared. refuse never returns, so each branch stops at the first problem it finds.
    if (m_createAdmin) {
        if (m_changePassword) {
            impl::refuse(QStringLiteral("The options ") + impl::quoted(impl::kCreateAdmin) + QStringLiteral(" and ")
                         + impl::quoted(impl::kChangePassword) + QStringLiteral(" can't be used simultaneously."));
        }
        const QString needed = QStringLiteral(" option is required to create new user with admin rights.");
        if (m_userName.isEmpty()) {
            impl::refuse(QStringLiteral("The ") + impl::quoted(impl::kUserName) + needed);
        }
        if (m_password.isEmpty()) {
            impl::refuse(QStringLiteral("The ") + impl::quoted(impl::kPassword) + needed);
        }
    } else if (m_changePassword) {
        if (m_userName.isEmpty()) {
            impl::refuse(QStringLiteral("The ") + impl::quoted(impl::kUserName)
                         + QStringLiteral(" option is required to change user password."));
        }
        if (m_password.isEmpty()) {
            impl::refuse(QStringLiteral("The ") + impl::quoted(impl::kPassword)
                         + QStringLiteral(" option is required to update user password."));
        }
    } else if (parser.isSet(impl::kUserName) || parser.isSet(impl::kPassword)) {
        // Ignoring them would start a server that carried out nothing, with the
        // password in the process list.
        const QString given = parser.isSet(impl::kUserName) && parser.isSet(impl::kPassword)
            ? QStringLiteral("The options ") + impl::quoted(impl::kUserName) + QStringLiteral(" and ")
                + impl::quoted(impl::kPassword) + QStringLiteral(" are")
            : QStringLiteral("The ") + impl::quoted(parser.isSet(impl::kUserName) ? impl::kUserName : impl::kPassword)
                + QStringLiteral(" option is");
        // The message names whichever options were given. With only --password, it reads "The
        // '--password' option is used only with '--create-admin' or '--change-password'."
        impl::refuse(given + QStringLiteral(" used only with ") + impl::quoted(impl::kCreateAdmin)
                     + QStringLiteral(" or ") + impl::quoted(impl::kChangePassword) + QStringLiteral("."));
    }

    if (m_isCloudModeEnabled) {
        m_controlServer = impl::readHostPort(parser, impl::kControlServer);
        // Read only in cloud mode, the only mode in which these options are registered. The
        // control server is required there, and the idle timeout defaults to 0.
        m_idleTimeoutInSec = impl::readNumber(parser, impl::kIdleTimeoutInSec, 0);
    }
    // These defaults repeat the values in the help text: 1800 seconds is 30 minutes, and 604800
    // seconds is 7 days.
    m_webApiSessionTimeout = impl::readNumber(parser, impl::kWebApiSessionTimeout, 1800);
    m_mobileSessionTimeout = impl::readNumber(parser, impl::kMobileSessionTimeout, 604800);

    // These three values have no default and no check here, so an absent option leaves each of
    // them as an empty string.
    m_testDataFillerConfig = parser.value(impl::kTestDataFillerConfig);
    m_webRootDir = parser.value(impl::kWebRootDir);
    m_logDir = parser.value(impl::kLogDir);
}
