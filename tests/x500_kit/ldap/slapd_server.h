#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

// A private OpenLDAP server for the tests: its own configuration, mdb
// database, self-signed certificate and pid file in a temporary directory,
// listening on two free loopback ports (plain and LDAPS), run as the current
// user in the foreground and stopped when this object goes. The system's
// directory service is never touched.
class SlapdServer
{
public:
    static constexpr const char *BaseDn = "dc=example,dc=com";
    static constexpr const char *RootDn = "cn=admin,dc=example,dc=com";
    static constexpr const char *RootPassword = "admin-secret";

    SlapdServer();
    ~SlapdServer();
    SlapdServer(const SlapdServer &) = delete;
    SlapdServer &operator=(const SlapdServer &) = delete;

    // Writes everything, starts slapd and waits until it accepts connections.
    // On failure returns false with the reason in *error.
    bool start(QString *error);
    // Adds the LDIF's entries as the root DN with ldapadd.
    bool load(const QByteArray &ldif, QString *error);
    // SIGSTOP, SIGCONT and SIGKILL of the server process.
    void pause();
    void resume();
    void kill();
    void stop();

    quint16 port() const { return m_port; }
    quint16 sslPort() const { return m_sslPort; }

private:
    bool writeFiles(QString *error);
    bool tryStart(QString *error);

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    quint16 m_sslPort = 0;
};
