/*
 * The tasks sit in a mutex-guarded list that the worker thread walks in turn. add appends a task,
 * next hands out the task at the cursor and advances the cursor cyclically, and remove drops a
 * finished task.
 */
#include "qtaux/qtaux_core/file_hash_calculator/impl/synchronized_task_list.h"

#include "qtaux/qtaux_core/file_hash_calculator/impl/file_hash_calculator_task.h"

#include <QtCore/QDebug>

namespace qtaux_core_file_hash_calculator_impl {

SynchronizedTaskList::~SynchronizedTaskList()
{
    QMutexLocker locker(&m_mutex);
    // The worker's event loop has ended, so a deferred deletion would never
    // run: delete them here.
    qDeleteAll(m_tasks);
    m_tasks.clear();
}

bool SynchronizedTaskList::add(FileHashCalculatorTask *task)
{
    QMutexLocker locker(&m_mutex);
    if (m_tasks.contains(task)) {
        qCritical() << "Already contains this task";
        return false;
    }
    m_tasks.append(task);
    return true;
}

FileHashCalculatorTask *SynchronizedTaskList::next()
{
    QMutexLocker locker(&m_mutex);
    // After a remove the cursor may point past the end. For example, with three tasks and the
    // cursor at 2, removing the first leaves two, so next returns null and the cursor wraps to 0.
    const int index = m_cursor;
    FileHashCalculatorTask *task = (index >= 0 && index < m_tasks.size()) ? m_tasks.at(index) : nullptr;
    // On an empty list the cursor stays 0, so next keeps returning null.
    m_cursor = index + 1 < m_tasks.size() ? index + 1 : 0;
    return task;
}

void SynchronizedTaskList::remove(FileHashCalculatorTask *task)
{
    QMutexLocker locker(&m_mutex);
    // removeOne drops the first match; add never stores a duplicate, so that match is the only
    // one.
    m_tasks.removeOne(task);
}

int SynchronizedTaskList::count() const
{
    QMutexLocker locker(&m_mutex);
    return int(m_tasks.size());
}

} // namespace qtaux_core_file_hash_calculator_impl
