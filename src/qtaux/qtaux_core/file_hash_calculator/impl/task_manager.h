#pragma once

#include <QtCore/QObject>

namespace qtaux_core_file_hash_calculator_impl {

class FileHashCalculatorTask;
class TaskCarousel;
class WorkerThread;

// The process's one file-hash worker thread and its carousel, made by the
// first calculation and ended at process exit.
class TaskManager : public QObject
{
    Q_OBJECT

public:
    static TaskManager *instance();

    // Moves the task (without parent, in the calling thread) to the worker
    // thread and hands it to the carousel.
    void addTask(FileHashCalculatorTask *task);

    // Tasks not yet finished and dropped by the carousel.
    int taskCount() const;

private:
    TaskManager();
    // Stops the worker's event loop, waits for the thread without a time
    // limit, then deletes the carousel (and its remaining tasks) and the thread.
    ~TaskManager() override;

    WorkerThread *m_workerThread = nullptr;
    TaskCarousel *m_carousel = nullptr;
};

} // namespace qtaux_core_file_hash_calculator_impl
