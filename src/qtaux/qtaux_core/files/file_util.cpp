/*
 * Reads and writes whole files through Qt's file classes, logging each failure at critical level
 * and returning false. readAll reads in fixed chunks until read() returns 0. writeAll goes through
 * QSaveFile, loops until every byte is written, and commits only then.
 */
#include "qtaux/qtaux_core/files/file_util.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>

#include <limits>

namespace {

// Size of the stack buffer used for each read call, 16 KiB.
constexpr qint64 kReadChunkSize = 16384;

} // namespace

bool FileUtil::readAll(const QString &path, QByteArray *data)
{
    QFile file(path);
    if (!file.exists()) {
        qCritical() << "File does not exist:" << path << ".";
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical() << "Cannot open file:" << path << ".";
        return false;
    }

    // Chunked rather than QFile::readAll so that files whose size the system
    // does not report (pipes, /proc) are read whole as well.
    QByteArray content;
    const qint64 size = file.size();
    // Reserves only a positive size that fits qsizetype; a reported size of 0 just starts empty
    // and lets the buffer grow as chunks arrive.
    if (size > 0 && size < std::numeric_limits<qsizetype>::max())
        content.reserve(static_cast<qsizetype>(size));
    char chunk[kReadChunkSize];
    for (;;) {
        const qint64 n = file.read(chunk, kReadChunkSize);
        if (n < 0) {
            qCritical() << "file.read(..) failed;";
            return false;
        }
        if (n == 0)
            break;
        content.append(chunk, static_cast<qsizetype>(n));
    }
    // With a null data pointer the call only reports whether the whole file could be read.
    if (data)
        *data = content;
    return true;
}

bool FileUtil::writeAll(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCritical() << "Cannot write file:" << path << ".";
        return false;
    }
    qsizetype offset = 0;
    while (offset < data.size()) {
        const qint64 written = file.write(data.constData() + offset, data.size() - offset);
        // A write that makes no progress would loop forever.
        if (written <= 0) {
            qCritical() << "Cannot write file:" << path << ".";
            // Discards the temporary file so the earlier content at path stays in place.
            file.cancelWriting();
            return false;
        }
        offset += static_cast<qsizetype>(written);
    }
    // commit also fails when a write error was recorded earlier, and in that case it leaves the
    // old file untouched.
    if (!file.commit()) {
        qCritical() << "Cannot write file:" << path << ".";
        return false;
    }
    return true;
}
