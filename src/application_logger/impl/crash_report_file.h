#pragma once

#include <QtCore/QString>

#include <cstddef>

class QByteArray;
class QDir;

namespace application_logger_impl {

// Writes crash-report files: a header of CR LF lines (a request to send the
// report, time stamp, application, version, platform), a blank line, then the
// report text as given. File names are "crash-dd-MM-yyyy-hh-mm-ss.log" in
// local time; a name already taken gets "-2", "-3" ... before ".log", so
// reports never overwrite each other.
//
// A report can be written from a fault handler, where nothing may allocate or
// lock: prepare() takes everything it needs beforehand, writeFromFaultHandler()
// then only formats into fixed buffers and calls open/write/close. The next
// write() replaces that file (atomically, by rename) instead of adding a
// second one, so that a richer text made after the fault lands in the same
// report.
class CrashReportFile
{
public:
    // Takes the directory, the header fields and the offset of local time from
    // UTC for a later writeFromFaultHandler(). Ordinary code only; may be
    // called again to refresh them.
    static void prepare(const QDir &directory);

    // True once prepare() has succeeded.
    static bool isPrepared();

    // Async-signal-safe: writes the header and text into a new file of the
    // prepared directory and remembers its path for the next write(). False
    // when not prepared or when no file could be made.
    [[nodiscard]] static bool writeFromFaultHandler(const char *text, std::size_t size);

    // Writes the header and text into the file remembered by
    // writeFromFaultHandler(), if any, else into a new file named after
    // bareName in directory. Returns the path in native separators, or an
    // empty string when no file could be written whole (a partly written new
    // file is removed).
    [[nodiscard]] static QString write(const QDir &directory, const QString &bareName, const QString &text);

    // The header for a report made now.
    static QByteArray header();
};

} // namespace application_logger_impl
