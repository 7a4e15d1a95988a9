#pragma once

#include "qtaux/qtaux_core/file_hash_calculator/file_hash_calculator_error.h"

#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>

namespace qtaux_core_file_hash_calculator_impl {
class FileHashCalculatorImpl;
}

// Computes a cryptographic hash over a byte range of a file without blocking
// the owner's thread. All calculators of the process share one worker thread
// on which their tasks take turns, at most 1 MiB each turn. The calculation
// notices a file that is changed or deleted while it is read.
//
// Belongs to the thread that creates it, which must run an event loop; the
// signals arrive there. Destroying a calculator while it runs abandons the
// calculation: no signal follows.
class FileHashCalculator : public QObject
{
    Q_OBJECT

public:
    // Runs the shared worker thread's event loop (the body) and returns 0 when it
    // returned normally, as ExecutionMonitor::execute does.
    using ThreadBodyRunner = std::function<int(const std::function<void()> &body)>;

    // startPos and endPos are byte offsets; endPos -1 means the end of the file.
    FileHashCalculator(QCryptographicHash::Algorithm algorithm, const QString &path, qint64 startPos,
                       qint64 endPos, QObject *parent = nullptr);
    ~FileHashCalculator() override;

    // Starts the calculation, or after a finished run starts it again from
    // scratch. While one runs, logs "Already started;" and does nothing.
    void start();
    // How the last run ended; valid after finished.
    FileHashCalculatorError error() const;
    // The raw hash after a run that finished with NoError; empty otherwise.
    QByteArray result() const;

    // Sets how the shared worker thread runs its body. The application installs
    // one that runs it inside ExecutionMonitor::execute; it must be set before
    // the first calculation starts (the thread is made then), later calls do
    // not reach a running thread. Without one the loop runs bare.
    static void setWorkerThreadBodyRunner(ThreadBodyRunner runner);

signals:
    // bytesProcessed of bytesTotal of the range, at most about twice a second,
    // and once with both equal to the range's length right before finished.
    void progress(qint64 bytesProcessed, qint64 bytesTotal);
    // Once per run.
    void finished();

private:
    qtaux_core_file_hash_calculator_impl::FileHashCalculatorImpl *m_impl = nullptr;
};
