#pragma once

#include <QtCore/QList>
#include <QtCore/QMutex>

namespace qtaux_core_file_hash_calculator_impl {

class FileHashCalculatorTask;

// The tasks of the worker thread in the order of addition, with a round-robin
// cursor. Filled from the owners' threads and served by the worker thread:
// every operation holds the mutex for its whole duration.
class SynchronizedTaskList
{
public:
    SynchronizedTaskList() = default;
    // Deletes the remaining tasks. Runs only once the worker thread has ended,
    // so nothing else can reach them any more.
    ~SynchronizedTaskList();
    SynchronizedTaskList(const SynchronizedTaskList &) = delete;
    SynchronizedTaskList &operator=(const SynchronizedTaskList &) = delete;

    // Appends the task; one already in the list logs "Already contains this
    // task" and leaves the list as it is. False in that case.
    bool add(FileHashCalculatorTask *task);
    // The task at the cursor, or null when the cursor is past the end; the
    // cursor then moves on, back to 0 after the last task.
    FileHashCalculatorTask *next();
    // Removes the task without moving the cursor.
    void remove(FileHashCalculatorTask *task);
    int count() const;

private:
    mutable QMutex m_mutex;
    QList<FileHashCalculatorTask *> m_tasks;
    int m_cursor = 0;
};

} // namespace qtaux_core_file_hash_calculator_impl
