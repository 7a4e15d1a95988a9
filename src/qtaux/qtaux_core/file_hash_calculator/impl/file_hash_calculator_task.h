#pragma once

#include "qtaux/qtaux_core/file_hash_calculator/file_hash_calculator_error.h"
#include "qtaux/qtaux_core/file_hash_calculator/impl/digest_accumulator.h"

#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <atomic>
#include <memory>

namespace qtaux_core_file_hash_calculator_impl {

// One calculation, advanced one step at a time by the worker thread. Made in
// the owner's thread without parent and moved to the worker thread, which
// alone calls onService and finally deletes it.
class FileHashCalculatorTask : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxStepBytes = 1024 * 1024;
    static constexpr qint64 kProgressIntervalMs = 500;

    FileHashCalculatorTask(QCryptographicHash::Algorithm algorithm, const QString &path, qint64 startPos,
                           qint64 endPos);
    ~FileHashCalculatorTask() override;

    // One step: checks the file and hashes at most kMaxStepBytes of the range.
    // Opens and closes the file every step. Does nothing once finished.
    void onService();
    bool isFinished() const { return m_finished; }
    FileHashCalculatorError error() const { return m_error; }

    // The interrupt flag, shared so that an owner may set it from its thread at
    // any time, even after the task has been deleted. A set flag finishes the
    // task with InterruptedError at its next step.
    std::shared_ptr<std::atomic<bool>> interruptedFlag() const { return m_interrupted; }

signals:
    // fileError is a FileHashCalculatorError; result is empty unless it is NoError.
    void finished(int fileError, const QByteArray &result);
    void progress(qint64 bytesProcessed, qint64 bytesTotal);

private:
    // The first step: checks the file and the range. False when it finished the task.
    bool prepare(qint64 fileSize, qint64 lastModified, bool exists);
    void finish(FileHashCalculatorError error);

    const QString m_path;
    qint64 m_startPos;
    // -1 (end of file) until the first step replaces it by the file size.
    qint64 m_endPos;
    qint64 m_fileSize = -1;
    qint64 m_lastModified = -1;
    qint64 m_currentPos = -1;
    const std::shared_ptr<std::atomic<bool>> m_interrupted;
    bool m_finished = false;
    FileHashCalculatorError m_error = FileHashCalculatorError::UnspecifiedError;
    // Progress is paced by a monotonic clock started at construction.
    QElapsedTimer m_clock;
    qint64 m_nextProgressTime = kProgressIntervalMs;
    DigestAccumulator m_hash;
    // One step's read buffer, kept between steps: fresh pages for every
    // megabyte cost more than the hashing.
    QByteArray m_buffer;
};

} // namespace qtaux_core_file_hash_calculator_impl
