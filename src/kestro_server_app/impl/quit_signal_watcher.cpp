#include "kestro_server_app/impl/quit_signal_watcher.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace kestro_server_app_impl {

namespace {

// Read end [0] and write end [1]; -1 until the watcher made them.
int quitSignalPipe[2] = {-1, -1};

// Set when the server was started with SIGHUP ignored, as nohup starts it:
// whoever did so asked it to outlive its terminal.
bool hangUpIgnoredAtStart = false;

struct WatchedSignal
{
    int number;
    const char *name;
    bool stops;
};

// SIGHUP comes when the terminal or SSH session that runs the server goes
// away, SIGQUIT from Ctrl-\: both stop it as SIGTERM does, so the clients are
// told, the database is saved and the lock file released. The user signals
// ask nothing of this server; by default they would end it on the spot.
constexpr WatchedSignal kWatchedSignals[] = {
    {SIGINT, "SIGINT", true},   {SIGTERM, "SIGTERM", true},  {SIGHUP, "SIGHUP", true},
    {SIGQUIT, "SIGQUIT", true}, {SIGUSR1, "SIGUSR1", false}, {SIGUSR2, "SIGUSR2", false},
};

// The signals received and not served yet, one bit per index into
// kWatchedSignals. Lock-free, so the handler may set bits.
std::atomic<unsigned> pendingSignals{0};
static_assert(std::atomic<unsigned>::is_always_lock_free);

extern "C" void quitSignalHandler(int signalNumber)
{
    const int savedErrno = errno;
    for (unsigned i = 0; i < std::size(kWatchedSignals); ++i) {
        if (kWatchedSignals[i].number == signalNumber)
            pendingSignals.fetch_or(1u << i);
    }
    // Only wakes the main thread; a full pipe already holds a wake-up.
    const char byte = 1;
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

    struct sigaction current = {};
    hangUpIgnoredAtStart = ::sigaction(SIGHUP, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;

    struct sigaction action = {};
    action.sa_handler = quitSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const WatchedSignal &watched : kWatchedSignals)
        ::sigaction(watched.number, &action, nullptr);

    // A console whose reader has gone (a pipe into a pager or tee that ended)
    // must fail the write, not end the server on the spot without a stop.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

QuitSignalWatcher::~QuitSignalWatcher() = default;

void QuitSignalWatcher::onSignalled()
{
    char buffer[64];
    while (::read(quitSignalPipe[0], buffer, sizeof(buffer)) > 0) {
    }
    const unsigned pending = pendingSignals.exchange(0);
    bool stop = false;
    for (unsigned i = 0; i < std::size(kWatchedSignals); ++i) {
        if (pending & (1u << i)) {
            const WatchedSignal *watched = &kWatchedSignals[i];
            if (watched->number == SIGHUP && hangUpIgnoredAtStart) {
                qWarning().noquote() << "SIGHUP received: ignored, as the server was started with it ignored (nohup).";
            } else if (watched->stops) {
                qInfo().noquote() << QStringLiteral("%1 received: stopping.").arg(QLatin1String(watched->name));
                stop = true;
            } else {
                qWarning().noquote() << QStringLiteral("%1 received: it asks nothing of this server, ignored.")
                                            .arg(QLatin1String(watched->name));
            }
        }
    }
    if (!stop)
        return;
    qDebug() << "Quitting...";
    QCoreApplication::quit();
}

} // namespace kestro_server_app_impl
