#pragma once

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QString>

class QFile;

namespace application_logger_impl {

// File handling of the log-file sink: naming, opening and pruning.
namespace log_file_rotation {

// The plain files whose names end in ".log" (any letter case), oldest first by
// last modification time, then by name.
QFileInfoList listLogFiles(const QDir &dir);

// True for the names the logger gives its log files:
// "yyyy-MM-dd-hh-mm-ss.log", or "yyyy-MM-dd-hh-mm-ss-N.log" for a later file
// begun within the same second.
bool isOwnLogFileName(const QString &fileName);

// Opens a new log file named after the local time now in dir, write-only,
// unbuffered, readable and writable by its owner only (0600) and only when
// the name is not taken yet; a name taken by a file
// begun within the same second gets a "-2", "-3" ... suffix. False when no
// file could be opened.
[[nodiscard]] bool openNewLogFile(QFile &file, const QDir &dir);

// Deletes the oldest of the logger's own log files in dir until at most
// maxFileCount remain. Other files are left alone, and so is keepPath (the
// file being written). Failures are ignored.
void pruneLogFiles(const QDir &dir, qint32 maxFileCount, const QString &keepPath);

} // namespace log_file_rotation

} // namespace application_logger_impl
