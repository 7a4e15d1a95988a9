/*
 * This is the owner-thread side of a run. start makes a FileHashCalculatorTask, connects its
 * signals to the two slots and hands it to TaskManager. onFinished stores the error and hash and
 * clears the task pointer, which is what allows a later start. Apart from that pointer, the
 * interrupt flag is the only link kept to the task.
 */
#include "qtaux/qtaux_core/file_hash_calculator/impl/file_hash_calculator_impl.h"

#include "qtaux/qtaux_core/file_hash_calculator/impl/file_hash_calculator_task.h"
#include "qtaux/qtaux_core/file_hash_calculator/impl/task_manager.h"

#include <QtCore/QDebug>

namespace qtaux_core_file_hash_calculator_impl {

FileHashCalculatorImpl::FileHashCalculatorImpl(QCryptographicHash::Algorithm algorithm, const QString &path,
                                               qint64 startPos, qint64 endPos, QObject *parent)
    : QObject(parent)
    , m_algorithm(algorithm)
    , m_path(path)
    , m_startPos(startPos)
    , m_endPos(endPos)
{
}

FileHashCalculatorImpl::~FileHashCalculatorImpl()
{
    // m_taskInterrupted co-owns the flag, so storing into it is valid even if the worker has
    // already deleted the task.
    if (m_task)
        m_taskInterrupted->store(true);
}

void FileHashCalculatorImpl::start()
{
    if (m_task) {
        qCritical() << "Already started;";
        return;
    }
    // These are reset before the task exists, so that error() and result() stop showing the
    // previous run's outcome while this run goes on.
    m_error = FileHashCalculatorError::NoError;
    m_result.clear();

    auto *task = new FileHashCalculatorTask(m_algorithm, m_path, m_startPos, m_endPos);
    m_task = task;
    // The flag is taken now because m_task must not be dereferenced later.
    m_taskInterrupted = task->interruptedFlag();
    // Queued once the task lives in the worker thread.
    connect(task, &FileHashCalculatorTask::progress, this, &FileHashCalculatorImpl::onProgress);
    connect(task, &FileHashCalculatorTask::finished, this, &FileHashCalculatorImpl::onFinished);
    TaskManager::instance()->addTask(task);
}

void FileHashCalculatorImpl::onProgress(qint64 bytesProcessed, qint64 bytesTotal)
{
    emit progress(bytesProcessed, bytesTotal);
}

void FileHashCalculatorImpl::onFinished(int fileHashCalculatorError, const QByteArray &result)
{
    // Clearing m_task here is what lets start() run again. fromInt turns any number outside the
    // enumeration into UnspecifiedError.
    m_task = nullptr;
    m_taskInterrupted.reset();
    m_error = FileHashCalculatorError::fromInt(fileHashCalculatorError);
    m_result = result;
    emit finished();
}

} // namespace qtaux_core_file_hash_calculator_impl
