// The command line of the real program: help, version, refusals. A refused
// command line ends the process with exit code 1 and creates nothing on disk.

#include "kestro_server_process.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One row of the table: a test name, the arguments, the expected exit code and the substrings to
// look for.
struct CommandLineCase
{
    // Used as the gtest parameter name, so it may contain only letters, digits and underscores.
    const char *name;
    QStringList arguments;
    int exitCode;
    // Expected in standard output and standard error respectively ("" = no check).
    QString inStdout;
    QString inStderr;
};

// Lets gtest show a failing case by its name instead of a byte dump.
void PrintTo(const CommandLineCase &commandLineCase, std::ostream *os)
{
    *os << commandLineCase.name;
}

// Converts C strings through UTF-8, so each table row can list its arguments briefly.
QStringList args(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *item : list) {
        result << QString::fromUtf8(item);
    }
    return result;
}

class CommandLineTest : public testing::TestWithParam<CommandLineCase>
{
};

// Each case runs the real executable with a fresh temporary directory of its own.
TEST_P(CommandLineTest, ExitsWithItsCodeAndTextAndLeavesNothingOnDisk)
{
    const CommandLineCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // Separate channels keep standard output and standard error apart, so each can be checked on
    // its own.
    kestro_server_app_test::KestroServerProcess process(dir.path(), QProcess::SeparateChannels);
    process.start(c.arguments);
    EXPECT_EQ(process.waitForExit(), c.exitCode);
    const QString out = process.output();
    const QString err = process.standardError();
    // An empty expectation skips the check, which is how a row leaves one channel unchecked.
    if (!c.inStdout.isEmpty()) {
        EXPECT_TRUE(out.contains(c.inStdout)) << out.toStdString();
    }
    if (!c.inStderr.isEmpty()) {
        EXPECT_TRUE(err.contains(c.inStderr)) << err.toStdString();
    }
    // The directory handed to the process must end up with no entries at all, hidden ones
    // included, whether the run was refused or only printed information.
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// Marks that the help text was printed to standard output.
const QString kUsage = QStringLiteral("Usage:");
// The shared ending of the two create-admin messages, each completed with the missing option's
// name.
const QString kRequiredForAdmin = QStringLiteral(" option is required to create new user with admin rights.");
const QString kBothSwitches =
    QStringLiteral("The options '--create-admin' and '--change-password' can't be used simultaneously.");

// The table shows that a missing --listen prints usage with code 1 while --help prints it with
// code 0. -help and -listen work with one dash, but -cloud is unknown. The cloud-only options are
// unknown without --cloud. Port 65536 is one past the largest 16-bit value, and 4294967296 is 2 to
// the power 32. An empty --storage-dir counts as missing. The conflict between the two switches is
// reported before a missing user name. An empty --password still counts as given.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    testing::Values(
        CommandLineCase{"NoArguments", {}, 1, kUsage, {}},
        CommandLineCase{"OnlyCloud", args({"--cloud"}), 1, kUsage, {}},
        CommandLineCase{"OnlyCloudTwice", args({"--cloud", "--cloud"}), 1, kUsage, {}},
        CommandLineCase{"Help", args({"--help"}), 0, kUsage, {}},
        CommandLineCase{"HelpSingleDash", args({"-help"}), 0, kUsage, {}},
        CommandLineCase{"Version", args({"--version"}), 0, QStringLiteral("Kestro Server 2.6.1.25081917"), {}},
        CommandLineCase{"CloudWithSingleDashIsUnknown",
                        args({"-cloud", "--listen", "127.0.0.1:7777"}),
                        1,
                        {},
                        QStringLiteral("Unknown option 'cloud'")},
        CommandLineCase{"ControlServerWithoutCloud",
                        args({"--listen", "127.0.0.1:7777", "--control-server", "127.0.0.1:9000"}),
                        1,
                        {},
                        QStringLiteral("Unknown option 'control-server'")},
        CommandLineCase{"IdleTimeoutWithoutCloud",
                        args({"--listen", "127.0.0.1:7777", "--idle-timeout-in-sec", "5"}),
                        1,
                        {},
                        QStringLiteral("Unknown option 'idle-timeout-in-sec'")},
        CommandLineCase{
            "ListenMissing", args({"--storage-dir", "s"}), 1, {}, QStringLiteral("The '--listen' option is required.")},
        CommandLineCase{"ListenWithoutValue", args({"--listen"}), 1, {}, QStringLiteral("listen")},
        CommandLineCase{"ListenWithoutColon",
                        args({"--listen", "127.0.0.1"}),
                        1,
                        {},
                        QStringLiteral("Invalid '--listen' option. HOST:PORT format is expected.")},
        CommandLineCase{"ListenWithoutHost",
                        args({"-listen", ":7777"}),
                        1,
                        {},
                        QStringLiteral("Invalid '--listen' option. HOST:PORT format is expected.")},
        CommandLineCase{"ListenPortTooLarge",
                        args({"--listen", "127.0.0.1:65536"}),
                        1,
                        {},
                        QStringLiteral("Invalid '--listen' option. HOST:PORT format is expected.")},
        CommandLineCase{"StorageDirEmpty",
                        args({"--listen", "127.0.0.1:7777", "--storage-dir", ""}),
                        1,
                        {},
                        QStringLiteral("The '--storage-dir' option is required.")},
        CommandLineCase{"CloudWithoutControlServer",
                        args({"--cloud", "--listen", "127.0.0.1:7777"}),
                        1,
                        {},
                        QStringLiteral("The '--control-server' option is required.")},
        CommandLineCase{"CloudWithBadControlServer",
                        args({"--listen", "127.0.0.1:7777", "--cloud", "--control-server", "nowhere"}),
                        1,
                        {},
                        QStringLiteral("Invalid '--control-server' option. HOST:PORT format is expected.")},
        CommandLineCase{"CloudWithBadIdleTimeout",
                        args({"--cloud", "--listen", "127.0.0.1:7777", "--control-server", "127.0.0.1:9000",
                              "--idle-timeout-in-sec", "ten"}),
                        1,
                        {},
                        QStringLiteral("The '--idle-timeout-in-sec' option is invalid.")},
        CommandLineCase{"WebApiTimeoutWithLetters",
                        args({"--listen", "127.0.0.1:7777", "--web-api-session-timeout", "30m"}),
                        1,
                        {},
                        QStringLiteral("The '--web-api-session-timeout' option is invalid.")},
        CommandLineCase{"MobileTimeoutBeyond32Bits",
                        args({"--listen", "127.0.0.1:7777", "--mobile-session-timeout", "4294967296"}),
                        1,
                        {},
                        QStringLiteral("The '--mobile-session-timeout' option is invalid.")},
        CommandLineCase{"BothSwitches",
                        args({"--listen", "127.0.0.1:7777", "--create-admin", "--change-password", "--username", "root",
                              "--password", "secret1"}),
                        1,
                        {},
                        kBothSwitches},
        CommandLineCase{"BothSwitchesWithoutUserName",
                        args({"--listen", "127.0.0.1:7777", "--create-admin", "--change-password"}),
                        1,
                        {},
                        kBothSwitches},
        CommandLineCase{"CreateAdminWithoutUserName",
                        args({"--listen", "127.0.0.1:7777", "--create-admin", "--password", "secret1"}),
                        1,
                        {},
                        QStringLiteral("The '--username'") + kRequiredForAdmin},
        CommandLineCase{"CreateAdminWithoutPassword",
                        args({"--listen", "127.0.0.1:7777", "--create-admin", "--username", "root"}),
                        1,
                        {},
                        QStringLiteral("The '--password'") + kRequiredForAdmin},
        CommandLineCase{"ChangePasswordWithoutUserName",
                        args({"--listen", "127.0.0.1:7777", "--change-password", "--password", "secret1"}),
                        1,
                        {},
                        QStringLiteral("The '--username' option is required to change user password.")},
        CommandLineCase{"ChangePasswordWithoutPassword",
                        args({"--listen", "127.0.0.1:7777", "--change-password", "--username", "root"}),
                        1,
                        {},
                        QStringLiteral("The '--password' option is required to update user password.")},
        CommandLineCase{"UserNameAndPasswordWithoutCommand",
                        args({"--listen", "127.0.0.1:7777", "--username", "bob", "--password", "secret1"}),
                        1,
                        {},
                        QStringLiteral("The options '--username' and '--password' are used only with "
                                       "'--create-admin' or '--change-password'.")},
        CommandLineCase{"UserNameWithoutCommand",
                        args({"--listen", "127.0.0.1:7777", "--username", "bob"}),
                        1,
                        {},
                        QStringLiteral("The '--username' option is used only with '--create-admin' or "
                                       "'--change-password'.")},
        CommandLineCase{"EmptyPasswordWithoutCommand",
                        args({"--listen", "127.0.0.1:7777", "--password", ""}),
                        1,
                        {},
                        QStringLiteral("The '--password' option is used only with '--create-admin' or "
                                       "'--change-password'.")}),
    [](const testing::TestParamInfo<CommandLineCase> &info) { return std::string(info.param.name); });

// Checks the help text itself: its examples in order, its hidden options, and the rules and
// defaults it states.
TEST(CommandLineHelpTest, ShowsTheFourExamplesAndHidesTheTestDataOption)
{
    QTemporaryDir dir;
    kestro_server_app_test::KestroServerProcess process(dir.path(), QProcess::SeparateChannels);
    // With no arguments the program exits with 1 but still prints the help on standard output.
    process.start({});
    EXPECT_EQ(process.waitForExit(), 1);
    const QString help = process.output();
    // The executable name given at build time replaces %1 in each example.
    const QString program = QStringLiteral(KESTRO_SERVER_EXECUTABLE);

    EXPECT_TRUE(help.contains(QStringLiteral("The Kestro Server is the server-side part of Kestro Corporate Messenger")));
    // The examples must match exactly, including their CRLF line breaks.
    const QStringList examples = {
        QStringLiteral("Example (in minimal configuration):\r\n  %1 --listen 127.0.0.1:7777\r\n"),
        QStringLiteral("Example (set server storage directory):\r\n  %1 --listen 127.0.0.1:7777 --storage-dir "
                       "./storage\r\n"),
        QStringLiteral("Example (create a new user with administrator rights):\r\n  %1 --listen 127.0.0.1:7777 "
                       "--create-admin --username admin --password plomev"),
        QStringLiteral("Example (change the password of an existing user):\r\n  %1 --listen 127.0.0.1:7777 "
                       "--change-password --username admin --password plomev"),
    };
    // Each example is searched for starting where the previous one was found, so the examples must
    // appear in this order. For example, if the first is found at 120, the second is searched for
    // from 120 on.
    qsizetype position = 0;
    for (const QString &example : examples) {
        const qsizetype found = help.indexOf(example.arg(program), position);
        // Passes when found is at least position; a missing example gives -1, which fails even
        // while position is 0.
        EXPECT_GT(found, position - 1) << example.toStdString() << "\n" << help.toStdString();
        // qMax keeps a missing example, which yields -1, from moving the search start backwards,
        // so the later examples are still searched for from the last place found.
        position = qMax(position, found);
    }
    // The test-data option is never listed, and control-server is listed only in cloud mode.
    EXPECT_FALSE(help.contains(QStringLiteral("test-data-filler-config")));
    EXPECT_FALSE(help.contains(QStringLiteral("control-server")));

    // The defaults, the exit codes and, for the account options, the rules
    // the server applies.
    const QString flat = help.simplified();
    for (const char *part :
         {"keep database and attachments. Default: ./storage.", "Default value is 1800.", "Default value is 604800.",
          "Default: none, the log goes to standard output and standard error only.",
          "A directory that cannot be used (a file, a path that cannot be created, or a directory in which no file "
          "can be created) is replaced by the default one under the home directory, with a warning naming both.",
          "When that one cannot be used either, one warning on standard error says that no log file is written and "
          "names both directories.",
          "Exit codes:", "0 normal stop, --help, --version",
          "1 refused command line, refused account command (--create-admin, --change-password) or failed start",
          "21 crash (a fault signal such as SIGSEGV, or SIGABRT: an abort); a crash report was written",
          "255 the listen address cannot be listened on",
          "When it is refused, the program ends with exit code 1 before it listens.",
          "contain printable ASCII characters only, without spaces.",
          "Password must be from 1 to 128 characters long and contain only Latin letters, digits and printable ASCII "
          "symbols, without spaces."}) {
        EXPECT_TRUE(flat.contains(QLatin1String(part))) << part << "\n" << help.toStdString();
    }
    // The help must not contain this phrase anywhere.
    EXPECT_FALSE(flat.contains(QStringLiteral("should be mix")));
    EXPECT_TRUE(help.contains(QStringLiteral("--web-root-dir <WEB_ROOT_DIR>")));

    // In cloud mode the two cloud options are listed too.
    kestro_server_app_test::KestroServerProcess cloud(dir.path(), QProcess::SeparateChannels);
    // With --cloud, --help still exits with 0, and the help now lists the two cloud options.
    cloud.start({QStringLiteral("--cloud"), QStringLiteral("--help")});
    EXPECT_EQ(cloud.waitForExit(), 0);
    EXPECT_TRUE(cloud.output().contains(QStringLiteral("--control-server <HOST:PORT>")));
    EXPECT_TRUE(cloud.output().contains(QStringLiteral("--idle-timeout-in-sec <IDLE_TIMEOUT>")));
}

} // namespace
