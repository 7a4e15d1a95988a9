#pragma once

#include "qtaux/qtaux_core/file_hash_calculator/file_hash_calculator_error.h"

#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <atomic>
#include <memory>

namespace qtaux_core_file_hash_calculator_impl {

class FileHashCalculatorTask;

// The calculator's state in the owner's thread. A run is one task on the
// shared worker thread; its signals arrive here as queued calls.
class FileHashCalculatorImpl : public QObject
{
    Q_OBJECT

public:
    FileHashCalculatorImpl(QCryptographicHash::Algorithm algorithm, const QString &path, qint64 startPos,
                           qint64 endPos, QObject *parent);
    // Interrupts a running task; it finishes at its next step and reports to nobody.
    ~FileHashCalculatorImpl() override;

    void start();
    FileHashCalculatorError error() const { return m_error; }
    QByteArray result() const { return m_result; }

signals:
    void progress(qint64 bytesProcessed, qint64 bytesTotal);
    void finished();

private slots:
    void onProgress(qint64 bytesProcessed, qint64 bytesTotal);
    void onFinished(int fileHashCalculatorError, const QByteArray &result);

private:
    const QCryptographicHash::Algorithm m_algorithm;
    const QString m_path;
    const qint64 m_startPos;
    const qint64 m_endPos;

    // The running task, null when none runs. It lives in the worker thread and
    // may be deleted there at any time after it finished: never dereferenced
    // here. It is reached only through the shared interrupt flag.
    FileHashCalculatorTask *m_task = nullptr;
    std::shared_ptr<std::atomic<bool>> m_taskInterrupted;

    FileHashCalculatorError m_error = FileHashCalculatorError::NoError;
    QByteArray m_result;
};

} // namespace qtaux_core_file_hash_calculator_impl
