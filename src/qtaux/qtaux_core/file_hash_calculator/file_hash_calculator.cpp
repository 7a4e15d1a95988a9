/*
 * The public calculator passes every call to a FileHashCalculatorImpl child and forwards that
 * object's progress and finished signals unchanged. The static runner setting goes to the
 * WorkerThread class, which all calculators share.
 */
#include "qtaux/qtaux_core/file_hash_calculator/file_hash_calculator.h"

#include "qtaux/qtaux_core/file_hash_calculator/impl/file_hash_calculator_impl.h"
#include "qtaux/qtaux_core/file_hash_calculator/impl/worker_thread.h"

#include <utility>

using qtaux_core_file_hash_calculator_impl::FileHashCalculatorImpl;

FileHashCalculator::FileHashCalculator(QCryptographicHash::Algorithm algorithm, const QString &path,
                                       qint64 startPos, qint64 endPos, QObject *parent)
    : QObject(parent)
    , m_impl(new FileHashCalculatorImpl(algorithm, path, startPos, endPos, this))
{
    // These are signal-to-signal connections, made in the constructor so they exist before any
    // start().
    connect(m_impl, &FileHashCalculatorImpl::progress, this, &FileHashCalculator::progress);
    connect(m_impl, &FileHashCalculatorImpl::finished, this, &FileHashCalculator::finished);
}

// Defaulted because m_impl is a QObject child: QObject's destructor deletes it, and its own
// destructor interrupts a running task.
FileHashCalculator::~FileHashCalculator() = default;

void FileHashCalculator::start()
{
    m_impl->start();
}

FileHashCalculatorError FileHashCalculator::error() const
{
    return m_impl->error();
}

QByteArray FileHashCalculator::result() const
{
    return m_impl->result();
}

void FileHashCalculator::setWorkerThreadBodyRunner(ThreadBodyRunner runner)
{
    qtaux_core_file_hash_calculator_impl::WorkerThread::setBodyRunner(std::move(runner));
}
