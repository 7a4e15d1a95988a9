/*
 * Steps the tasks from the event loop of the thread this object belongs to. Each onService call
 * serves the task the list hands out and queues another call with a zero timer. This lets the
 * steps of all tasks interleave, and lets other events run between them.
 */
#include "qtaux/qtaux_core/file_hash_calculator/impl/task_carousel.h"

#include "qtaux/qtaux_core/file_hash_calculator/impl/file_hash_calculator_task.h"

#include <QtCore/QThread>
#include <QtCore/QTimer>

namespace qtaux_core_file_hash_calculator_impl {

TaskCarousel::TaskCarousel(QThread *workerThread)
    : m_workerThread(workerThread)
{
}

void TaskCarousel::addTask(FileHashCalculatorTask *task)
{
    if (m_taskList.add(task))
        QTimer::singleShot(0, this, &TaskCarousel::onService);
}

void TaskCarousel::onService()
{
    FileHashCalculatorTask *task = m_taskList.next();
    if (!task)
        return;
    task->onService();
    if (task->isFinished()) {
        m_taskList.remove(task);
        // The task is deleted only after it has left the list, so next() cannot hand it out again.
        task->deleteLater();
    }
    QTimer::singleShot(0, this, &TaskCarousel::onService);
}

} // namespace qtaux_core_file_hash_calculator_impl
