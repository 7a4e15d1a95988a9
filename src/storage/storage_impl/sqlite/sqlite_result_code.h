#pragma once

#include <QtCore/QString>

// One SQLite result code. Connections are opened with extended result codes,
// so the value may be an extended code (SQLITE_CONSTRAINT_FOREIGNKEY, ...).
class SQLiteResultCode
{
public:
    constexpr SQLiteResultCode(int value = 0)
        : m_value(value)
    {
    }

    constexpr int value() const { return m_value; }

    // False exactly for SQLITE_OK (0), SQLITE_ROW (100) and SQLITE_DONE (101).
    constexpr bool isError() const { return m_value != 0 && m_value != 100 && m_value != 101; }

    // Empty for the three non-error codes, otherwise SQLite's English text of
    // the code ("SQL logic error", "unable to open database file", ...).
    QString errorText() const;

    // Logs errorText() at critical level, without a source position: the
    // statement and connection layers report only SQLite's own text.
    void logCritical() const;

    friend constexpr bool operator==(SQLiteResultCode a, SQLiteResultCode b) = default;

private:
    int m_value;
};
