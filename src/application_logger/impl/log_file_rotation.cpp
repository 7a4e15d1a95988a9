#include "application_logger/impl/log_file_rotation.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <utility>

namespace application_logger_impl {
namespace log_file_rotation {

namespace {

// Bounds the search for a free name; only reached when a directory holds
// thousands of files of one second.
constexpr int kMaxNameAttempts = 1000;

} // namespace

QFileInfoList listLogFiles(const QDir &dir)
{
    QFileInfoList files = dir.entryInfoList(QStringList{QStringLiteral("*.log")}, QDir::Files | QDir::Hidden);
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime timeA = a.lastModified();
        const QDateTime timeB = b.lastModified();
        if (timeA != timeB)
            return timeA < timeB;
        return a.fileName() < b.fileName();
    });
    return files;
}

bool isOwnLogFileName(const QString &fileName)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}-\\d{2}-\\d{2}-\\d{2}(-\\d+)?\\.log$"));
    return pattern.match(fileName).hasMatch();
}

bool openNewLogFile(QFile &file, const QDir &dir)
{
    const QString base = dir.absolutePath() + QLatin1Char('/')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
        const QString suffix = attempt == 1 ? QString() : QLatin1Char('-') + QString::number(attempt);
        const QString path = QDir::toNativeSeparators(base + suffix + QLatin1String(".log"));
        if (QFile::exists(path))
            continue;
        file.setFileName(path);
        // Owner-only, as the database is: the log tells what users did.
        return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered | QIODevice::NewOnly,
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return false;
}

void pruneLogFiles(const QDir &dir, qint32 maxFileCount, const QString &keepPath)
{
    QFileInfoList files = listLogFiles(dir);
    files.removeIf([](const QFileInfo &info) { return !isOwnLogFileName(info.fileName()); });
    const QString keep = QFileInfo(keepPath).absoluteFilePath();
    qsizetype remaining = files.size();
    for (const QFileInfo &info : std::as_const(files)) {
        if (remaining <= maxFileCount)
            break;
        // The file being written is never deleted, even when its clock makes it look old.
        if (info.absoluteFilePath() == keep)
            continue;
        QFile::remove(info.absoluteFilePath());
        --remaining;
    }
}

} // namespace log_file_rotation
} // namespace application_logger_impl
