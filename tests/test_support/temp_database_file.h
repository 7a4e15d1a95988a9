#pragma once

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

// A database file name in a fresh temporary folder, removed with the object.
// The file itself is created by whoever opens it first.
class TempDatabaseFile
{
public:
    explicit TempDatabaseFile(const QString &fileName = QStringLiteral("storage.sqlite"))
        : m_path(m_dir.filePath(fileName))
    {
    }
    TempDatabaseFile(const TempDatabaseFile &) = delete;
    TempDatabaseFile &operator=(const TempDatabaseFile &) = delete;

    // False when the folder could not be made.
    bool isValid() const { return m_dir.isValid(); }
    const QString &path() const { return m_path; }
    QString dirPath() const { return m_dir.path(); }
    // Another file of the same folder.
    QString filePath(const QString &fileName) const { return m_dir.filePath(fileName); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};
