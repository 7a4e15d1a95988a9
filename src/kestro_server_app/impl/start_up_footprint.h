#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace kestro_server_app_impl {

// Remembers which of the files and directories the start-up may create were
// missing before it, so that a start that fails before it listens can leave
// the storage directory as it found it: a database it made, with its journal
// and lock file, and the directories it made go again. Only what did not
// exist when noted is removed, and a directory only when it is empty, so an
// existing database and whatever an operator put there stay untouched.
class StartUpFootprint
{
public:
    // Notes every missing directory on the way to the absolute path, the
    // path included, before they are created.
    void noteDirectories(const QString &absolutePath);
    // Notes whether the file exists now.
    void noteFile(const QString &absolutePath);

    // Removes the noted files that were missing then, and the noted
    // directories that were missing then and are empty now, deepest first.
    void undo() const;

private:
    QList<QString> m_newDirectories;
    QList<QString> m_newFiles;
};

} // namespace kestro_server_app_impl
