#pragma once

// What one step of a statement gave. Busy and Error leave the statement in
// error until it is reset.
enum class SQLiteStepResult
{
    Row = 0,
    Done = 1,
    Busy = 2,
    Error = 3,
};
