/*
 * Hashes a file range in steps. Each onService call first compares the file's existence, size and
 * modification time with those seen on the first step. It then reads at most one megabyte at the
 * current position into the digest, and either finishes or may report progress. prepare runs once
 * and fixes the range and the reference size and time. finish records the outcome, marks the task
 * done and emits finished, with the digest only on success.
 */
#include "qtaux/qtaux_core/file_hash_calculator/impl/file_hash_calculator_task.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace qtaux_core_file_hash_calculator_impl {

FileHashCalculatorTask::FileHashCalculatorTask(QCryptographicHash::Algorithm algorithm, const QString &path,
                                               qint64 startPos, qint64 endPos)
    : m_path(path)
    , m_startPos(startPos)
    , m_endPos(endPos)
    , m_interrupted(std::make_shared<std::atomic<bool>>(false))
    , m_hash(algorithm)
{
    m_clock.start();
}

FileHashCalculatorTask::~FileHashCalculatorTask()
{
    qDebug() << "Deleted";
}

void FileHashCalculatorTask::onService()
{
    if (m_finished)
        return;
    // This is checked before touching the file, so an interrupted task ends on its next step
    // without further reading.
    if (m_interrupted->load()) {
        finish(FileHashCalculatorError::InterruptedError);
        return;
    }

    const QFileInfo info(m_path);
    const bool exists = info.exists();
    const qint64 fileSize = exists ? info.size() : -1;
    const qint64 lastModified = exists ? info.lastModified().toMSecsSinceEpoch() : -1;

    // m_fileSize stays -1 until prepare succeeds, so prepare runs on the first step only. When it
    // fails, it has already called finish.
    if (m_fileSize == -1 && !prepare(fileSize, lastModified, exists))
        return;

    if (!exists) {
        finish(FileHashCalculatorError::FileDeletedDuringProcessingError);
        return;
    }
    // On the first step this compares the values with themselves. On later steps a changed size or
    // millisecond timestamp, such as a file appended to between steps, ends the run.
    if (fileSize != m_fileSize || lastModified != m_lastModified) {
        finish(FileHashCalculatorError::FileModifiedDuringProcessingError);
        return;
    }
    if (m_currentPos < 0 || m_currentPos > m_fileSize) {
        qCritical() << "Invalid m_currentPos=" << m_currentPos << "; m_fileSize=" << m_fileSize;
        finish(FileHashCalculatorError::RangeIsOutOfBoundsError);
        return;
    }

    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(m_currentPos) || file.pos() != m_currentPos) {
        finish(FileHashCalculatorError::FileReadError);
        return;
    }
    // For example, a range of 0 to 2,621,440 takes steps of 1,048,576, 1,048,576 and 524,288
    // bytes. An empty range (start equal to end) reads nothing and finishes on its first step.
    const qint64 wanted = std::min(m_endPos - m_currentPos, kMaxStepBytes);
    if (wanted > 0) {
        // The buffer only grows, so after the first full step it is not reallocated.
        if (m_buffer.size() < wanted)
            m_buffer.resize(wanted);
        // A short read is accepted; the next step continues from the advanced m_currentPos.
        const qint64 read = file.read(m_buffer.data(), wanted);
        // Nothing read from a range that is not done would never end.
        if (read <= 0) {
            finish(FileHashCalculatorError::FileReadError);
            return;
        }
        m_currentPos += read;
        m_hash.addData(QByteArrayView(m_buffer.constData(), read));
    }
    file.close();

    if (m_currentPos > m_endPos) {
        qCritical() << "m_endPos < m_currentPos";
        finish(FileHashCalculatorError::RangeIsOutOfBoundsError);
        return;
    }
    const qint64 total = m_endPos - m_startPos;
    if (m_currentPos == m_endPos) {
        emit progress(total, total);
        finish(FileHashCalculatorError::NoError);
        qDebug() << m_hash.result().toHex();
        return;
    }
    const qint64 now = m_clock.elapsed();
    // m_nextProgressTime starts at 500, so the first report comes from the first step after half a
    // second, and later reports come at least 500 ms apart.
    if (m_nextProgressTime < now) {
        m_nextProgressTime = now + kProgressIntervalMs;
        emit progress(m_currentPos - m_startPos, total);
    }
}

bool FileHashCalculatorTask::prepare(qint64 fileSize, qint64 lastModified, bool exists)
{
    if (!exists) {
        finish(FileHashCalculatorError::NoSuchFileError);
        return false;
    }
    m_fileSize = fileSize;
    // -1 is resolved before the checks, so the range from start to the file size passes the bounds
    // tests below.
    if (m_endPos == -1)
        m_endPos = m_fileSize;
    m_lastModified = lastModified;

    // For example, start 100 on a 50-byte file, or end 200 on a 100-byte file, ends the run with
    // RangeIsOutOfBoundsError.
    if (m_startPos < 0 || m_startPos > m_fileSize) {
        qCritical() << "Invalid m_startPos=" << m_startPos << "; m_fileSize=" << m_fileSize;
        finish(FileHashCalculatorError::RangeIsOutOfBoundsError);
        return false;
    }
    m_currentPos = m_startPos;
    if (!(m_startPos <= m_endPos && m_endPos <= m_fileSize)) {
        qCritical() << "Invalid m_endPos=" << m_endPos << "; m_startPos=" << m_startPos
                    << ", m_fileSize=" << m_fileSize;
        finish(FileHashCalculatorError::RangeIsOutOfBoundsError);
        return false;
    }
    return true;
}

void FileHashCalculatorTask::finish(FileHashCalculatorError error)
{
    m_error = error;
    m_finished = true;
    // m_finished is set before emitting, so the caller sees isFinished() as soon as onService
    // returns. The digest is finalized only for NoError.
    emit finished(error.toInt(), error == FileHashCalculatorError::NoError ? m_hash.result() : QByteArray());
}

} // namespace qtaux_core_file_hash_calculator_impl
