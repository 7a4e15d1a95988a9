/*
 * Owns the process's single worker thread and the carousel that runs file-hash tasks on it, both
 * made on the first call to instance() and destroyed with the function-local static at process
 * exit. The carousel is created in the calling thread and moved to the worker before the thread
 * starts. addTask moves each task to the worker thread before the carousel sees it.
 */
#include "qtaux/qtaux_core/file_hash_calculator/impl/task_manager.h"

#include "qtaux/qtaux_core/file_hash_calculator/impl/file_hash_calculator_task.h"
#include "qtaux/qtaux_core/file_hash_calculator/impl/task_carousel.h"
#include "qtaux/qtaux_core/file_hash_calculator/impl/worker_thread.h"

namespace qtaux_core_file_hash_calculator_impl {

TaskManager *TaskManager::instance()
{
    static TaskManager manager;
    return &manager;
}

TaskManager::TaskManager()
    : m_workerThread(new WorkerThread)
{
    m_workerThread->setObjectName(QStringLiteral("qtaux_core_file_hash_calculator_impl::TaskManager::m_workerThread"));
    m_carousel = new TaskCarousel(m_workerThread);
    // Moved before start(), so the carousel's slots run in the worker's event loop from its first
    // event.
    m_carousel->moveToThread(m_workerThread);
    m_workerThread->start();
}

TaskManager::~TaskManager()
{
    m_workerThread->quit();
    // The wait comes before the deletes, so no carousel step is still running while the carousel
    // is destroyed.
    m_workerThread->wait();
    delete m_carousel;
    delete m_workerThread;
}

void TaskManager::addTask(FileHashCalculatorTask *task)
{
    // The move must come first: the carousel expects a task that already lives in the worker
    // thread.
    task->moveToThread(m_workerThread);
    m_carousel->addTask(task);
}

int TaskManager::taskCount() const
{
    return m_carousel->taskCount();
}

} // namespace qtaux_core_file_hash_calculator_impl
