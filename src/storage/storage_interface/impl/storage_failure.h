#pragma once

#include <QtCore/QString>

#include "storage/storage_interface/impl/source_location.h"

// Helpers with which the storage reports a failure. A where name is the
// throwing operation's qualified name ("storage_impl::UserDaoImpl::findUserByUserId");
// the exception's where text appends ":" and the source line of the call.
namespace storage_impl {

// "<whereName>:<line>".
QString whereText(const char *whereName, int line);

// Throws StorageException(whereName:line, what) without logging (for
// failures that have been logged already).
[[noreturn]] void throwStorageException(
    const char *whereName, const QString &what,
    SourceLocation location = SourceLocation::current());

// Logs what at critical level with the caller's file, line and function, then
// throws StorageException(whereName:line, what).
[[noreturn]] void logAndThrow(const char *whereName, const QString &what,
                              SourceLocation location = SourceLocation::current());

// Logs what at critical level with the caller's file, line and function.
void logCritical(const QString &what, SourceLocation location = SourceLocation::current());

} // namespace storage_impl
