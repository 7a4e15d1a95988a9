/*
 * Runs a throwaway slapd for the tests. writeFiles makes a self-signed key and certificate with
 * openssl, writes slapd.conf into the temporary directory and checks it with slaptest. tryStart
 * then launches slapd in the foreground on two probed loopback ports and polls the plain port
 * until a connection succeeds. start retries tryStart because a probed port can be taken before
 * slapd listens on it. m_process is the shared state: pause and resume signal its pid, and stop
 * resumes it before terminating.
 */
#include "slapd_server.h"

#include "free_server_port.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <csignal>
#include <sys/types.h>

namespace {

quint16 slapdFreeLoopbackPort()
{
    return test_support::freeServerPort();
}

// Runs a tool to completion. The input is written to stdin, and the channel is closed so a tool
// reading stdin sees end of file. Merged channels put both stdout and stderr into *error. Success
// means the tool started within 30 s, finished within 120 s, exited normally and returned code 0.
bool slapdRunTool(const QString &program, const QStringList &arguments, const QByteArray &input, QString *error)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(30000)) {
        *error = program + QStringLiteral(" did not start: ") + process.errorString();
        return false;
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

} // namespace

SlapdServer::SlapdServer() = default;

// Stopping in the destructor keeps a slapd from outliving the test that owns this object.
SlapdServer::~SlapdServer()
{
    stop();
}

bool SlapdServer::writeFiles(QString *error)
{
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary directory");
        return false;
    }
    const QString dir = m_dir.path();
    // The configuration's directory line names this db subdirectory, so it must exist before
    // slaptest or slapd read the configuration.
    if (!QDir(dir).mkpath(QStringLiteral("db"))) {
        *error = QStringLiteral("cannot create the database directory");
        return false;
    }
    // -nodes leaves the private key unencrypted, so slapd can load it without a passphrase.
    if (!slapdRunTool(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), dir + QStringLiteral("/key.pem"),
                       QStringLiteral("-out"), dir + QStringLiteral("/cert.pem"), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost")},
                      QByteArray(), error))
        return false;

    const QByteArray d = dir.toUtf8();
    const QByteArray config = "include /etc/ldap/schema/core.schema\n"
                              "include /etc/ldap/schema/cosine.schema\n"
                              "include /etc/ldap/schema/inetorgperson.schema\n"
                              "pidfile " + d + "/slapd.pid\n"
                              "argsfile " + d + "/slapd.args\n"
                              "modulepath /usr/lib/ldap\n"
                              "moduleload back_mdb\n"
                              "TLSCertificateFile " + d + "/cert.pem\n"
                              "TLSCertificateKeyFile " + d + "/key.pem\n"
                              "database mdb\n"
                              "maxsize 1073741824\n"
                              "suffix \"" + QByteArray(BaseDn) + "\"\n"
                              "rootdn \"" + QByteArray(RootDn) + "\"\n"
                              "rootpw " + QByteArray(RootPassword) + "\n"
                              "directory " + d + "/db\n";
    QFile file(dir + QStringLiteral("/slapd.conf"));
    // A short write is treated the same as a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size()) {
        *error = QStringLiteral("cannot write slapd.conf");
        return false;
    }
    file.close();
    // slaptest validates the written configuration before slapd starts, so configuration errors
    // come back in *error along with the tool's output.
    return slapdRunTool(QStringLiteral("slaptest"),
                        {QStringLiteral("-u"), QStringLiteral("-f"), dir + QStringLiteral("/slapd.conf")}, QByteArray(),
                        error);
}

bool SlapdServer::tryStart(QString *error)
{
    m_port = slapdFreeLoopbackPort();
    m_sslPort = slapdFreeLoopbackPort();
    // A zero port means the probe failed. Equal ports would make the two listeners clash.
    if (m_port == 0 || m_sslPort == 0 || m_port == m_sslPort) {
        *error = QStringLiteral("no free loopback port");
        return false;
    }
    const QString urls = QStringLiteral("ldap://127.0.0.1:%1/ ldaps://127.0.0.1:%2/").arg(m_port).arg(m_sslPort);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // -d keeps slapd in the foreground, so this process owns it.
    m_process.start(QStringLiteral("/usr/sbin/slapd"),
                    {QStringLiteral("-f"), m_dir.path() + QStringLiteral("/slapd.conf"), QStringLiteral("-h"), urls,
                     QStringLiteral("-d"), QStringLiteral("0")});
    if (!m_process.waitForStarted(30000)) {
        *error = QStringLiteral("slapd did not start: ") + m_process.errorString();
        return false;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    // The process state is checked before each probe, so a slapd that exits is reported at once
    // with its output. Each pass waits up to 500 ms to connect, then sleeps 50 ms.
    while (elapsed.elapsed() < 30000) {
        if (m_process.state() != QProcess::Running) {
            *error = QStringLiteral("slapd ended: ") + QString::fromLocal8Bit(m_process.readAll());
            return false;
        }
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(500))
            return true;
        QThread::msleep(50);
    }
    *error = QStringLiteral("slapd does not accept connections");
    stop();
    return false;
}

bool SlapdServer::start(QString *error)
{
    if (!writeFiles(error))
        return false;
    // A port taken between the probe and slapd's own listen makes it end; try again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (tryStart(error))
            return true;
        // Waiting for the failed process to end leaves m_process not running before the next
        // attempt reuses it with freshly probed ports.
        m_process.waitForFinished(5000);
    }
    return false;
}

// Binds as the root DN over the plain port, so start must have succeeded first.
bool SlapdServer::load(const QByteArray &ldif, QString *error)
{
    return slapdRunTool(QStringLiteral("ldapadd"),
                        {QStringLiteral("-x"), QStringLiteral("-H"), QStringLiteral("ldap://127.0.0.1:%1").arg(m_port),
                         QStringLiteral("-D"), QString::fromLatin1(RootDn), QStringLiteral("-w"),
                         QString::fromLatin1(RootPassword)},
                        ldif, error);
}

void SlapdServer::pause()
{
    if (m_process.state() == QProcess::Running)
        ::kill(pid_t(m_process.processId()), SIGSTOP);
}

void SlapdServer::resume()
{
    if (m_process.state() == QProcess::Running)
        ::kill(pid_t(m_process.processId()), SIGCONT);
}

void SlapdServer::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

// resume comes first because a SIGSTOPped process does not act on SIGTERM until it is continued.
// If it has not ended within ten seconds, it is killed and waited for once more.
void SlapdServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    resume();
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}
