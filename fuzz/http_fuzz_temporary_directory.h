#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

// A directory of the fuzz target's own for the temporary files of multipart
// parts, made the system's temporary directory (TMPDIR) for the whole run;
// memory-backed when the system has it, so part files cost no disk writes.
// Its canonical path, as a file name.
inline const QByteArray &httpFuzzTemporaryDirectory()
{
    static QTemporaryDir *const dir = [] {
        const QString shared = QStringLiteral("/dev/shm");
        auto *made = QFileInfo(shared).isWritable()
                         ? new QTemporaryDir(shared + QStringLiteral("/http_fuzz_XXXXXX"))
                         : new QTemporaryDir();
        qputenv("TMPDIR", QFile::encodeName(made->path()));
        return made;
    }();
    static const QByteArray path = QFile::encodeName(QDir(dir->path()).canonicalPath());
    return path;
}
