#pragma once

#include "qtaux/qtaux_core/file_hash_calculator/impl/synchronized_task_list.h"

#include <QtCore/QObject>

class QThread;

namespace qtaux_core_file_hash_calculator_impl {

class FileHashCalculatorTask;

// Gives the tasks of the worker thread one step each in turn. Lives in the
// worker thread; addTask is called from the owners' threads.
class TaskCarousel : public QObject
{
    Q_OBJECT

public:
    explicit TaskCarousel(QThread *workerThread);

    // Adds a task that already lives in the worker thread and starts one more
    // chain of steps for it. Thread-safe.
    void addTask(FileHashCalculatorTask *task);

    int taskCount() const { return m_taskList.count(); }

private slots:
    // One step of the next task; schedules the next step until the list is empty.
    void onService();

private:
    QThread *const m_workerThread;
    SynchronizedTaskList m_taskList;
};

} // namespace qtaux_core_file_hash_calculator_impl
