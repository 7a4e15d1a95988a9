#pragma once

#include <QtCore/QtGlobal>

class QByteArray;
class QString;
class SQLiteStatement;

// Binds values to consecutive parameters of a statement, starting at 1:
//     SQLiteBinder(statement) << userId << userName << properties;
// The bind results are not returned: a failed bind leaves the statement in
// error, which the following step reports. Callers widen smaller integers,
// enumerations (sign-extended) and booleans (0 or 1) to qint64 themselves.
class SQLiteBinder
{
public:
    explicit SQLiteBinder(SQLiteStatement *statement);

    SQLiteBinder &operator<<(const QByteArray &bytes);
    SQLiteBinder &operator<<(const QString &text);
    SQLiteBinder &operator<<(qint64 value);

private:
    SQLiteStatement *m_statement;
    int m_index = 1;
};
