#pragma once

#include <QtCore/QObject>

class QSocketNotifier;

namespace kestro_server_app_impl {

// Turns SIGINT, SIGTERM, SIGHUP and SIGQUIT into a normal quit of the main
// event loop (exit code 0), and keeps SIGUSR1 and SIGUSR2 from ending the
// process: the signal handler only notes the signal and writes a byte into a
// pipe, and a socket notifier of the main thread wakes on it, logs "<name>
// received: stopping." at info level and "Quitting..." at debug level and
// calls QCoreApplication::quit, or for a user signal logs a warning that it
// was ignored. A server started with SIGHUP ignored (nohup) keeps ignoring it,
// with a warning. A signal that arrives before the event loop runs is served
// in its first turn.
//
// Make at most one per process, in the main thread; the handlers stay
// installed for the life of the process.
class QuitSignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignalWatcher(QObject *parent);
    ~QuitSignalWatcher() override;

private slots:
    void onSignalled();

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace kestro_server_app_impl
