#pragma once

#include <QtCore/QObject>

class QSocketNotifier;

namespace kestro_server_app_impl {

// Turns SIGINT and SIGTERM into a normal quit of the main event loop (exit
// code 0): the signal handler only writes one byte into a pipe, and a socket
// notifier of the main thread reads it, logs "Quitting..." at debug level and
// calls QCoreApplication::quit. A signal that arrives before the event loop
// runs is served in its first turn.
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
