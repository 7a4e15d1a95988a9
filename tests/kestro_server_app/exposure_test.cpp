// What the real program exposes: the addresses it listens on (a host name is
// resolved, never widened to every interface) and the modes of the files that
// hold its private key, password hashes and users' files.

#include "kestro_server_process.h"

#include "file_mode.h"

#include "kestro_server_app/impl/listen_address_resolver.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkInterface>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace {

using kestro_server_app_impl::ListenAddressResolver;
using kestro_server_app_test::KestroServerProcess;
using test_support::fileMode;

// An address of this machine that is not a loopback one; null when there is none.
QHostAddress nonLoopbackIpv4Address()
{
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address;
    }
    return QHostAddress();
}

bool accepts(const QHostAddress &address, quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(address, port);
    return socket.waitForConnected(5000);
}

bool haveIpv6Loopback()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHostIPv6, 0);
}

TEST(ListenAddressResolver, LiteralsStayAndNamesBecomeALocalAddress)
{
    struct Case
    {
        const char *name;
        QString host;
        QString expectedHost; // empty: refused
        QString errorPart;
    };
    const Case cases[] = {
        {"Ipv4Literal", "127.0.0.1", "127.0.0.1", {}},
        {"AnyIpv4IsAskedForExplicitly", "0.0.0.0", "0.0.0.0", {}},
        {"BracketedIpv6", "[::1]", "::1", {}},
        {"BracketedAny", "[::]", "::", {}},
        {"BareIpv6", "::1", "::1", {}},
        {"Localhost", "localhost", "127.0.0.1", {}},
        {"UnknownName", "kestro-no-such-host.invalid", {}, "does not resolve to an address"},
        {"UnclosedBracket", "[::1", {}, "is not an IPv6 address in brackets"},
        {"Ipv4InBrackets", "[127.0.0.1]", {}, "is not an IPv6 address in brackets"},
        {"NameInBrackets", "[localhost]", {}, "is not an IPv6 address in brackets"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const HostPort resolved = ListenAddressResolver::resolve(HostPort(c.host, 7777), &error);
        if (c.expectedHost.isEmpty()) {
            EXPECT_TRUE(resolved.isNull()) << resolved.toString().toStdString();
            EXPECT_TRUE(error.contains(c.errorPart)) << error.toStdString();
            EXPECT_TRUE(error.contains(c.host)) << error.toStdString();
        } else {
            EXPECT_FALSE(resolved.isNull()) << error.toStdString();
            EXPECT_EQ(resolved.host(), c.expectedHost);
            EXPECT_EQ(resolved.port(), 7777);
        }
    }
}

TEST(ListenAddressResolver, ChoosesALocalAddressIpv4First)
{
    const QHostAddress lan("192.0.2.7");
    const QHostAddress remote("198.51.100.1");
    const QHostAddress lanV6("fd00::7");
    const QList<QHostAddress> local{QHostAddress(QHostAddress::LocalHost), lan, lanV6};
    struct Case
    {
        const char *name;
        QList<QHostAddress> resolved;
        QHostAddress expected;
    };
    const Case cases[] = {
        {"LoopbackV6BeforeV4", {QHostAddress(QHostAddress::LocalHostIPv6), QHostAddress(QHostAddress::LocalHost)},
         QHostAddress(QHostAddress::LocalHost)},
        {"RemoteSkipped", {remote, lan}, lan},
        {"OnlyIpv6Local", {remote, lanV6}, lanV6},
        {"AnyLoopbackOf127", {QHostAddress("127.0.1.1")}, QHostAddress("127.0.1.1")},
        {"OnlyRemote", {remote, QHostAddress("2001:db8::1")}, QHostAddress()},
        {"AnyAddressNeverChosen", {QHostAddress(QHostAddress::AnyIPv4), QHostAddress(QHostAddress::AnyIPv6)},
         QHostAddress()},
        {"Nothing", {}, QHostAddress()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ListenAddressResolver::chooseLocalAddress(c.resolved, local), c.expected);
    }
}

class ExposureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_storageDir = m_dir.filePath(QStringLiteral("data"));
        m_databasePath = m_storageDir + QStringLiteral("/kestro_server_database_v9.db");
    }

    // The program under the umask most systems give, so the modes it sets are its own.
    void start(KestroServerProcess *server, const QString &listen)
    {
        server->setChildProcessModifier([] { ::umask(022); });
        server->start({QStringLiteral("--listen"), listen, QStringLiteral("--storage-dir"), QStringLiteral("data")});
    }

    QTemporaryDir m_dir;
    QString m_storageDir;
    QString m_databasePath;
};

TEST_F(ExposureTest, LocalhostListensOnTheLoopbackAddressOnly)
{
    const quint16 port = kestro_server_app_test::freeLoopbackPort();
    KestroServerProcess server(m_dir.path());
    start(&server, QStringLiteral("localhost:%1").arg(port));
    ASSERT_TRUE(server.waitForOutput(QStringLiteral("Successfully bound to 127.0.0.1:%1").arg(port)))
        << server.output().toStdString();
    EXPECT_TRUE(accepts(QHostAddress(QHostAddress::LocalHost), port));
    const QHostAddress other = nonLoopbackIpv4Address();
    if (!other.isNull()) {
        EXPECT_FALSE(accepts(other, port)) << other.toString().toStdString();
    }
    server.sendSignal(SIGTERM);
    EXPECT_EQ(server.waitForExit(), 0) << server.output().toStdString();
}

TEST_F(ExposureTest, BracketedIpv6LoopbackListensThere)
{
    if (!haveIpv6Loopback())
        GTEST_SKIP() << "no IPv6 loopback";
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHostIPv6, 0));
        port = probe.serverPort();
    }
    KestroServerProcess server(m_dir.path());
    start(&server, QStringLiteral("[::1]:%1").arg(port));
    ASSERT_TRUE(server.waitForOutput(QStringLiteral("Successfully bound to ::1:%1").arg(port)))
        << server.output().toStdString();
    EXPECT_TRUE(accepts(QHostAddress(QHostAddress::LocalHostIPv6), port));
    EXPECT_FALSE(accepts(QHostAddress(QHostAddress::LocalHost), port));
    server.sendSignal(SIGTERM);
    EXPECT_EQ(server.waitForExit(), 0) << server.output().toStdString();
}

// Refused before anything is made on disk, with the exit code of a port that
// cannot be listened on.
TEST_F(ExposureTest, UnresolvableListenHostEndsWithMinusOne)
{
    for (const QString &host : {QStringLiteral("kestro-no-such-host.invalid"), QStringLiteral("[::1")}) {
        KestroServerProcess server(m_dir.path());
        start(&server, host + QStringLiteral(":%1").arg(kestro_server_app_test::freeLoopbackPort()));
        EXPECT_EQ(server.waitForExit(), 255) << server.output().toStdString();
        EXPECT_TRUE(server.output().contains(QStringLiteral("The listen host ") + host))
            << server.output().toStdString();
        EXPECT_FALSE(server.output().contains(QStringLiteral("Starting listening")));
        EXPECT_FALSE(QFileInfo::exists(m_storageDir));
    }
}

TEST_F(ExposureTest, HelpTextSaysWhatListenAccepts)
{
    KestroServerProcess server(m_dir.path());
    server.start({QStringLiteral("--help")});
    EXPECT_EQ(server.waitForExit(), 0);
    const QString help = server.output().simplified();
    for (const char *part : {"an IPv6 address in brackets such as [::1]", "a host name that resolves to an",
                             "localhost listens on 127.0.0.1", "0.0.0.0 or [::] listens on every interface"}) {
        EXPECT_TRUE(help.contains(QLatin1String(part))) << part << "\n" << help.toStdString();
    }
}

TEST_F(ExposureTest, StorageDirectoryDatabaseAndLockAreTheServersUsersAlone)
{
    const quint16 port = kestro_server_app_test::freeLoopbackPort();
    KestroServerProcess server(m_dir.path());
    start(&server, QStringLiteral("127.0.0.1:%1").arg(port));
    ASSERT_TRUE(server.waitForOutput(QStringLiteral("Successfully bound to 127.0.0.1:%1").arg(port)))
        << server.output().toStdString();
    EXPECT_EQ(fileMode(m_storageDir), 0700);
    EXPECT_EQ(fileMode(m_databasePath), 0600);
    EXPECT_EQ(fileMode(m_databasePath + QStringLiteral(".lock")), 0600);
    EXPECT_FALSE(server.output().contains(QStringLiteral("may be read by other users")));
    server.sendSignal(SIGTERM);
    ASSERT_EQ(server.waitForExit(), 0) << server.output().toStdString();

    // An installation made before keeps its modes and starts, with a warning
    // about the readable database.
    ASSERT_EQ(::chmod(QFile::encodeName(m_storageDir).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(m_databasePath).constData(), 0644), 0);
    KestroServerProcess old(m_dir.path());
    start(&old, QStringLiteral("127.0.0.1:%1").arg(port));
    ASSERT_TRUE(old.waitForOutput(QStringLiteral("Successfully bound to 127.0.0.1:%1").arg(port)))
        << old.output().toStdString();
    EXPECT_TRUE(old.output().contains(QStringLiteral("The database file %1 may be read by other users").arg(m_databasePath)))
        << old.output().toStdString();
    EXPECT_EQ(fileMode(m_storageDir), 0755);
    EXPECT_EQ(fileMode(m_databasePath), 0644);
    old.sendSignal(SIGTERM);
    EXPECT_EQ(old.waitForExit(), 0) << old.output().toStdString();
}

} // namespace
