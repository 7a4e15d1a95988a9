#pragma once

#include <QtCore/QFile>
#include <QtCore/QIODevice>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <unistd.h>

// nginx as a benches' baseline: one worker serving the files of a directory
// on a loopback port, without access log, keeping its state in a directory of
// its own.
namespace bench_kit {

// Writes stateDir/nginx.conf for files under root on 127.0.0.1:port;
// listenSuffix follows the port on the listen line (" ssl"), serverLines go
// at the end of the server block. Returns the file's path.
inline QString writeNginxConfig(const QString &stateDir, const QString &root, quint16 port,
                                const QString &listenSuffix = QString(), const QString &serverLines = QString())
{
    const QString config = QStringLiteral("daemon off;\nmaster_process on;\nworker_processes 1;\npid %1/nginx.pid;\n"
                                          "error_log %1/error.log;\n"
                                          "events { worker_connections 1024; }\n"
                                          "http {\n access_log off;\n sendfile on;\n tcp_nopush on;\n"
                                          " keepalive_requests 100000000;\n default_type application/json;\n"
                                          " client_body_temp_path %1/body;\n proxy_temp_path %1/proxy;\n"
                                          " fastcgi_temp_path %1/fastcgi;\n uwsgi_temp_path %1/uwsgi;\n"
                                          " scgi_temp_path %1/scgi;\n")
                               .arg(stateDir)
        + QStringLiteral(" server { listen 127.0.0.1:%1%2; root %3;").arg(port).arg(listenSuffix, root) + serverLines
        + QStringLiteral(" }\n}\n");
    QFile file(stateDir + QStringLiteral("/nginx.conf"));
    if (file.open(QIODevice::WriteOnly))
        file.write(config.toUtf8());
    return file.fileName();
}

// Starts nginx on that configuration; started by root (a container), it still
// runs as nobody, master included.
inline void startNginx(QProcess *process, const QString &stateDir, const QString &configPath)
{
    QStringList command = {QStringLiteral("nginx"), QStringLiteral("-p"), stateDir, QStringLiteral("-e"),
                           stateDir + QStringLiteral("/error.log"), QStringLiteral("-c"), configPath};
    if (geteuid() == 0)
        command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                              QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")}
                  + command;
    process->start(command.first(), command.mid(1));
}

} // namespace bench_kit
