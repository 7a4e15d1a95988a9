#pragma once

#include <QtCore/QThread>

#include <functional>

namespace qtaux_core_file_hash_calculator_impl {

// The file-hash worker thread: runs its event loop through the installed body
// runner (the execution monitor, once the application has installed it).
class WorkerThread : public QThread
{
    Q_OBJECT

public:
    using BodyRunner = std::function<int(const std::function<void()> &body)>;

    explicit WorkerThread(QObject *parent = nullptr);

    // Thread-safe; read once when a thread starts running.
    static void setBodyRunner(BodyRunner runner);

protected:
    void run() override;
};

} // namespace qtaux_core_file_hash_calculator_impl
