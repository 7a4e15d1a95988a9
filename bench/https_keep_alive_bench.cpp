// HTTPS keep-alive requests per second on a cheap authenticated JSON route of
// the real program, beside nginx serving a small file over HTTPS on the same
// machine, driven by the same wrk command (same threads, connections and
// duration) in the same run.
//
// The program runs as a child process on a free loopback port with a fresh
// storage directory and an administrator made on its command line; the bench
// logs in with curl and asks GET /api/v1/status with the session as a Bearer
// token. nginx runs unprivileged with its own temporary configuration, a
// self-signed RSA-4096 certificate like the program's, one worker (the
// program answers web requests on one thread) and a file with the bytes of the
// status reply.
//
// Printed: the load average before and after, and per server the requests per
// second, the p50 and p99 latency and the non-2xx count, then the ratio of
// the program to nginx. wrk, curl, openssl and nginx must be installed.
//
// Run: build/bench/https_keep_alive_bench [threads connections seconds]
// (default 2 16 5).
#include "bench_kit.h"
#include "nginx_child.h"
#include "program_child.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace https_keep_alive_bench {

// Benchmarks HTTPS keep-alive throughput of the server program against nginx serving a file with
// the same bytes, printing requests per second, latency percentiles and error counts for each.
// ServerProgram starts the program as a child with an administrator account; main logs in with
// curl, checks the status route, then runs wrk on it with the session as a Bearer header. The
// status reply's bytes then seed the Nginx helper, which makes a self-signed certificate and
// serves them, and the same wrk arguments are run against it. Both child processes are stopped by
// their destructors, nginx first, before the temporary directory is removed.
const QString kUserName = QStringLiteral("root");
const QString kPassword = QStringLiteral("Bench-Secret-42");

// Returns the first three fields of /proc/loadavg, for example "0.52 0.48 0.40 1/123 4567" gives
// "0.52 0.48 0.40", or "?" when the file cannot be read.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// Runs a tool to its end; false when it failed. Its standard output goes to *output.
bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 120 seconds; a timeout, crash or non-zero exit prints the tool's stderr, and
    // output is only filled on success.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

class ServerProgram
{
public:
    // The port is picked before the child starts and passed to it on the command line together
    // with the administrator name and password.
    explicit ServerProgram(const QString &dir)
        : m_dir(dir)
        , m_port(bench_kit::freeLoopbackPort())
    {
        QDir().mkpath(dir);
        m_ok = bench_kit::startProgramChild(&m_process, QStringLiteral(KESTRO_SERVER_EXECUTABLE), dir, m_port,
                                            {QStringLiteral("--create-admin"), QStringLiteral("--username"), kUserName,
                                             QStringLiteral("--password"), kPassword});
    }

    ~ServerProgram()
    {
        m_process.terminate();
        // Allows the program 30 seconds to finish after SIGTERM before it is killed.
        if (!m_process.waitForFinished(30000))
            m_process.kill();
        m_process.waitForFinished(10000);
    }

    bool isRunning() const { return m_ok; }
    quint16 port() const { return m_port; }

private:
    QString m_dir;
    quint16 m_port;
    QProcess m_process;
    bool m_ok = false;
};

class Nginx
{
public:
    Nginx(const QString &root, const QByteArray &fileBytes)
        : m_port(bench_kit::freeLoopbackPort())
    {
        const QString state = root + QStringLiteral("/nginx");
        const QString www = root + QStringLiteral("/www");
        QDir().mkpath(state);
        QDir().mkpath(www);
        // nginx reads its files, and keeps its own state, as an unprivileged user.
        const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                          | QFileDevice::ExeOther;
        QFile::setPermissions(root, open);
        QFile::setPermissions(www, open);
        // The root and www become mode 0755 and the state directory 0777, so nginx workers under
        // another user can read the file and write their own state.
        QFile::setPermissions(state, open | QFileDevice::WriteGroup | QFileDevice::WriteOther);
        QFile file(www + QStringLiteral("/status.json"));
        if (file.open(QIODevice::WriteOnly))
            file.write(fileBytes);
        file.close();
        // Mode 0644 on the served file, readable by the nginx workers.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                            | QFileDevice::ReadGroup);

        const QString key = state + QStringLiteral("/key.pem");
        const QString certificate = state + QStringLiteral("/certificate.pem");
        if (!run(QStringLiteral("openssl"),
                 {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:4096"),
                  QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate,
                  QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                  QStringLiteral("/CN=127.0.0.1")}))
            return;
        // Owner and other read on the key so the unprivileged nginx can load it.
        QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::ReadOther);

        const QString configPath = bench_kit::writeNginxConfig(
            state, www, m_port, QStringLiteral(" ssl"),
            QStringLiteral("\n  ssl_certificate %1; ssl_certificate_key %2;").arg(certificate, key));
        // The child gets SIGKILL when this process dies, so a crashed benchmark leaves no nginx
        // holding the port.
        m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        bench_kit::startNginx(&m_process, state, configPath);
        m_ok = m_process.waitForStarted(10000) && bench_kit::waitUntilListening(m_port, 10000, 100);
        if (!m_ok) {
            // On a failed start, prints up to 4096 bytes of nginx's error log followed by its
            // stderr.
            QFile log(state + QStringLiteral("/error.log"));
            log.open(QIODevice::ReadOnly);
            std::fprintf(stderr, "nginx error log:\n%s\n%s\n", log.read(4096).constData(),
                         m_process.readAllStandardError().constData());
        }
    }

    ~Nginx()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
    }

    bool isRunning() const { return m_ok; }
    quint16 port() const { return m_port; }

private:
    quint16 m_port;
    QProcess m_process;
    bool m_ok = false;
};

// Values left at -1 mark figures that wrk's output did not contain.
struct WrkFigures
{
    double requestsPerSecond = -1;
    double p50Ms = -1;
    double p99Ms = -1;
    qint64 non2xx = 0;
    qint64 errors = 0;
};

// Converts a wrk latency to milliseconds: "812.00" with "us" gives 0.812, "1.20" with "s" gives
// 1200, and "ms" is returned unchanged.
double millis(const QString &value, const QString &unit)
{
    const double number = value.toDouble();
    if (unit == QLatin1String("us"))
        return number / 1000.0;
    if (unit == QLatin1String("s"))
        return number * 1000.0;
    return number;
}

// load holds threads, connections and seconds in that order; --latency makes wrk print the
// percentile table parsed below.
WrkFigures runWrk(const QString &url, const QStringList &headers, const QStringList &load)
{
    QStringList arguments = {QStringLiteral("-t"), load.at(0), QStringLiteral("-c"), load.at(1), QStringLiteral("-d"),
                             load.at(2) + QStringLiteral("s"), QStringLiteral("--latency")};
    for (const QString &header : headers)
        arguments << QStringLiteral("-H") << header;
    arguments << url;
    QByteArray wrkOutput;
    // The result of run is ignored, so a failed wrk leaves the output empty and every figure at
    // its default.
    run(QStringLiteral("wrk"), arguments, &wrkOutput);
    const QString output = QString::fromUtf8(wrkOutput);
    WrkFigures figures;
    const QRegularExpression rate(QStringLiteral("Requests/sec:\\s+([0-9.]+)"));
    // Only the 50% and 99% rows match; the other percentile rows of wrk's table are skipped.
    const QRegularExpression percentile(QStringLiteral("\\s(50|99)%\\s+([0-9.]+)(us|ms|s)\\b"));
    const QRegularExpression non2xx(QStringLiteral("Non-2xx or 3xx responses:\\s+(\\d+)"));
    const QRegularExpression errors(QStringLiteral("Socket errors: connect (\\d+), read (\\d+), write (\\d+), timeout (\\d+)"));
    if (const auto match = rate.match(output); match.hasMatch())
        figures.requestsPerSecond = match.captured(1).toDouble();
    for (auto it = percentile.globalMatch(output); it.hasNext();) {
        const auto match = it.next();
        (match.captured(1) == QLatin1String("50") ? figures.p50Ms : figures.p99Ms) =
            millis(match.captured(2), match.captured(3));
    }
    if (const auto match = non2xx.match(output); match.hasMatch())
        figures.non2xx = match.captured(1).toLongLong();
    if (const auto match = errors.match(output); match.hasMatch())
        for (int i = 1; i <= 4; ++i)
            figures.errors += match.captured(i).toLongLong();
    return figures;
}

void print(const char *name, const WrkFigures &figures)
{
    std::printf("%-44s %10.0f req/s   p50 %8.3f ms   p99 %8.3f ms   non-2xx %lld   socket errors %lld\n", name,
                figures.requestsPerSecond, figures.p50Ms, figures.p99Ms, static_cast<long long>(figures.non2xx),
                static_cast<long long>(figures.errors));
    std::fflush(stdout);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList load = {QStringLiteral("2"), QStringLiteral("16"), QStringLiteral("5")};
    // Exactly three arguments replace the load; any other count keeps 2 threads, 16 connections
    // and 5 seconds.
    if (argc == 4)
        load = {QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])};
    std::printf("load average before: %s\n", qPrintable(loadAverage()));
    std::printf("wrk -t %s -c %s -d %ss, HTTPS keep-alive\n", qPrintable(load.at(0)), qPrintable(load.at(1)),
                qPrintable(load.at(2)));

    QTemporaryDir dir;
    ServerProgram server(dir.path() + QStringLiteral("/server"));
    if (!server.isRunning()) {
        std::fprintf(stderr, "the server did not start\n");
        return 1;
    }
    const QString base = QStringLiteral("https://127.0.0.1:%1").arg(server.port());
    QByteArray loginReply;
    // -k accepts the server's self-signed certificate; a failed login leaves the reply empty, so
    // the session check below catches it.
    run(QStringLiteral("curl"),
        {QStringLiteral("-sk"), QStringLiteral("--max-time"), QStringLiteral("60"), QStringLiteral("--data-binary"),
         QStringLiteral("{\"userName\":\"%1\",\"password\":\"%2\"}").arg(kUserName, kPassword),
         base + QStringLiteral("/api/v1/login")},
        &loginReply);
    const QJsonObject login = QJsonDocument::fromJson(loginReply).object();
    const QString session = login.value(QStringLiteral("userSessionId")).toString();
    if (session.isEmpty()) {
        std::fprintf(stderr, "login failed\n");
        return 1;
    }
    const QStringList authorization = {QStringLiteral("Authorization: Bearer ") + session};
    QByteArray statusReply;
    // A single authenticated request first proves the route answers, and its reply becomes the
    // file nginx serves, so both servers send bodies of the same size.
    run(QStringLiteral("curl"),
        {QStringLiteral("-sk"), QStringLiteral("--max-time"), QStringLiteral("60"), QStringLiteral("-H"),
         authorization.first(), base + QStringLiteral("/api/v1/status")},
        &statusReply);
    if (statusReply.isEmpty()) {
        std::fprintf(stderr, "the status route did not answer\n");
        return 1;
    }

    const WrkFigures kestro = runWrk(base + QStringLiteral("/api/v1/status"), authorization, load);
    print("kestro GET /api/v1/status (Bearer)", kestro);

    // nginx, unprivileged, must pass through the temporary directory to its own.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    Nginx nginx(dir.path() + QStringLiteral("/nginx-root"), statusReply);
    if (!nginx.isRunning()) {
        std::fprintf(stderr, "nginx did not start\n");
        return 1;
    }
    const WrkFigures baseline =
        runWrk(QStringLiteral("https://127.0.0.1:%1/status.json").arg(nginx.port()), authorization, load);
    print(qPrintable(QStringLiteral("nginx-light %1-byte file").arg(statusReply.size())), baseline);

    std::printf("ratio kestro / nginx: %.3f\n",
                baseline.requestsPerSecond > 0 ? kestro.requestsPerSecond / baseline.requestsPerSecond : 0.0);
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return 0;
}

} // namespace https_keep_alive_bench

// Forwards to the namespaced main, which holds the whole benchmark.
int main(int argc, char **argv)
{
    return https_keep_alive_bench::main(argc, argv);
}
