#pragma once

#include <QtCore/QtGlobal>

class QByteArray;
class QString;
class SQLiteStatement;

// Reads the current row of a statement column by column, starting at 0:
//     SQLiteRowReader(statement) >> userId >> userName >> isAdmin;
// Reads on a statement in error leave the variables untouched.
class SQLiteRowReader
{
public:
    explicit SQLiteRowReader(const SQLiteStatement *statement);

    SQLiteRowReader &operator>>(int &value);
    SQLiteRowReader &operator>>(qint64 &value);
    SQLiteRowReader &operator>>(bool &value);
    SQLiteRowReader &operator>>(QByteArray &value);
    SQLiteRowReader &operator>>(QString &value);

private:
    const SQLiteStatement *m_statement;
    int m_column = 0;
};
