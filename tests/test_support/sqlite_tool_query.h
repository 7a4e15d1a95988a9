#pragma once

#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

// The rows the sqlite3 tool prints for one query on a database, as "a|b|c"
// lines: a look at the file from outside the server. The test target defines
// KESTRO_SQLITE3_TOOL as the tool's path.
inline QStringList sqliteToolQuery(const QString &databasePath, const QString &sql)
{
    QProcess sqlite;
    sqlite.start(QStringLiteral(KESTRO_SQLITE3_TOOL), {databasePath, sql});
    EXPECT_TRUE(sqlite.waitForFinished(30000)) << sqlite.errorString().toStdString();
    EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    return QString::fromUtf8(sqlite.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
