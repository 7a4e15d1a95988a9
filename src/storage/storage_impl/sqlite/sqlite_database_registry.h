#pragma once

class QString;
class SQLiteDatabase;

// Per-thread registry of open connections, keyed by the database path exactly
// as given (no normalisation). Each thread has its own connections, so two
// threads asking for the same path get two connections. A thread's
// connections are closed when the thread ends.
//
// The registry keeps at most 100 connections per thread; acquiring a 101st
// path closes the least recently used one, so a caller must not hold more
// than 100 paths at once.
class SQLiteDatabaseRegistry
{
public:
    // The calling thread's connection for the path, opened on first request.
    // A connection that failed to open is kept and returned as well (check
    // SQLiteDatabase::isOpen). Owned by the registry.
    static SQLiteDatabase *acquire(const QString &databaseFilePathName);

    // Removes the path's connection of the calling thread, which closes it.
    // Does nothing for an unknown path.
    static void release(const QString &databaseFilePathName);
};
