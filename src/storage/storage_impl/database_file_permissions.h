#pragma once

#include <QtCore/QString>

// The database file holds the server's private key and every password hash,
// so it is the server's user's alone. SQLite gives its journal the mode of
// the database file, so a database made here has an owner-only journal too.
class DatabaseFilePermissions
{
public:
    // Creates an empty file (which SQLite takes for a new database) readable
    // and writable by its owner only, when nothing exists at the path yet.
    // False when it had to be made and could not; SQLite then fails to open
    // the path and says why.
    [[nodiscard]] static bool createOwnerOnlyIfMissing(const QString &path);

    // An existing file keeps its mode (installations that share it on
    // purpose keep working), but a file that other users may read is
    // reported with a warning.
    static void warnIfReadableByOthers(const QString &path);
};
