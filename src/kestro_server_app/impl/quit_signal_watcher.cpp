#include "kestro_server_app/impl/quit_signal_watcher.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kestro_server_app_impl {

namespace {

// Read end [0] and write end [1]; -1 until the watcher made them.
int quitSignalPipe[2] = {-1, -1};

extern "C" void quitSignalHandler(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a pending quit.
    [[maybe_unused]] const ssize_t written = ::write(quitSignalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

QuitSignalWatcher::QuitSignalWatcher(QObject *parent)
    : QObject(parent)
{
    if (quitSignalPipe[0] < 0 && ::pipe2(quitSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCritical() << "Cannot create the quit signal pipe, errno:" << errno;
        quitSignalPipe[0] = quitSignalPipe[1] = -1;
        return;
    }

    m_notifier = new QSocketNotifier(quitSignalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignalWatcher::onSignalled);

    struct sigaction action = {};
    action.sa_handler = quitSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

QuitSignalWatcher::~QuitSignalWatcher() = default;

void QuitSignalWatcher::onSignalled()
{
    char buffer[64];
    while (::read(quitSignalPipe[0], buffer, sizeof(buffer)) > 0) {
    }
    qDebug() << "Quitting...";
    QCoreApplication::quit();
}

} // namespace kestro_server_app_impl
