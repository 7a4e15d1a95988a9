#pragma once

#include "storage/storage_interface/impl/source_location.h"
#include "storage/storage_interface/impl/storage_failure.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"

namespace storage_impl {

// Steps a bound statement that selects at most one row, once: the record that
// fromRow(statement) reads from the row, or the null Record when there is no
// row. A failed step is logged at critical level and thrown as
// StorageException with whereName and the caller's place (logAndThrow). The
// caller holds the statement's resetter.
template<typename Record, typename FromRow>
Record readSingleRow(SQLiteStatement *statement, FromRow fromRow, const char *whereName,
                     SourceLocation location = SourceLocation::current())
{
    switch (statement->step()) {
    case SQLiteStepResult::Row:
        return fromRow(statement);
    case SQLiteStepResult::Done:
        return Record();
    default:
        logAndThrow(whereName, statement->code().errorText(), location);
    }
}

} // namespace storage_impl
