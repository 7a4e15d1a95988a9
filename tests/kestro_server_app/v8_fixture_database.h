#pragma once

// Builds databases of the previous format for the conversion tests: the
// checked-in SQL script run with the sqlite3 shell, then the record blobs,
// made here as typed lists, written into their rows.

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtEndian>

#include <functional>

#include <gtest/gtest.h>

namespace kestro_server_app_test {

// One profile field: a nested list of the key and its value.
inline QByteArray profileField(qint16 key, const std::function<void(ArgList *)> &appendValue)
{
    ArgList field;
    field.appendInt16(key);
    appendValue(&field);
    return field.toByteArray();
}

inline QByteArray profileFields(const QList<QByteArray> &fields)
{
    ArgList list;
    for (const QByteArray &field : fields) {
        list.appendByteArray(field);
    }
    return list.toByteArray();
}

inline QByteArray littleEndian64(qint64 value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Runs SQL text on the database file with the sqlite3 shell; the output rows.
inline QStringList runSqlite(const QString &databasePath, const QString &sql)
{
    QProcess sqlite;
    sqlite.start(QStringLiteral(KESTRO_SQLITE3_TOOL), {databasePath});
    EXPECT_TRUE(sqlite.waitForStarted(30000));
    sqlite.write(sql.toUtf8());
    sqlite.closeWriteChannel();
    EXPECT_TRUE(sqlite.waitForFinished(60000)) << sqlite.errorString().toStdString();
    EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    return QString::fromUtf8(sqlite.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline QString blobLiteral(const QByteArray &bytes)
{
    return QStringLiteral("X'%1'").arg(QString::fromLatin1(bytes.toHex()));
}

// The fixture's blobs: a full profile for admin, a profile with one unknown
// field for bob; a message with an edit time and read marks, and one that
// is an assigned bug.
inline QString fixtureBlobSql()
{
    const QByteArray adminProfile = profileFields({
        profileField(2, [](ArgList *l) { l->appendString(QStringLiteral("Ada")); }),
        profileField(4, [](ArgList *l) { l->appendString(QStringLiteral("Lovelace")); }),
        profileField(6, [](ArgList *l) { l->appendInt64(2451545); }),
        profileField(7, [](ArgList *l) { l->appendString(QStringLiteral("Analyst")); }),
        profileField(10, [](ArgList *l) { l->appendStringList({QStringLiteral("+1 555 0100")}); }),
        profileField(11, [](ArgList *l) {
            l->appendStringList({QStringLiteral("ada@example.org"), QStringLiteral("second@example.org")});
        }),
    });
    const QByteArray bobProfile = profileFields({
        profileField(5, [](ArgList *l) { l->appendString(QStringLiteral("Bobby")); }),
        profileField(14, [](ArgList *l) { l->appendString(QStringLiteral("unknown")); }),
    });

    ArgList metadataProperties;
    metadataProperties.appendInt16(1);
    metadataProperties.appendByteArray(littleEndian64(1600000011500));
    metadataProperties.appendInt16(2);
    metadataProperties.appendByteArray(littleEndian64(2) + littleEndian64(1600000012500));
    ArgList editedMetadata;
    editedMetadata.appendInt8(6);
    editedMetadata.appendByteArray(metadataProperties.toByteArray());

    ArgList issueMetadata;
    issueMetadata.appendInt8(1);
    issueMetadata.appendInt16(256);
    issueMetadata.appendInt8(4);
    issueMetadata.appendInt8(3);
    issueMetadata.appendInt8(3);
    issueMetadata.appendInt8(3);
    issueMetadata.appendInt8(5);
    issueMetadata.appendInt64(2);

    return QStringLiteral("UPDATE USER SET PROFILE_FIELDS = %1 WHERE USER_ID = 1;\n"
                          "UPDATE USER SET PROFILE_FIELDS = %2 WHERE USER_ID = 2;\n"
                          "UPDATE TEXT_MESSAGE SET METADATA = %3 WHERE TEXT_MESSAGE_ID = 1;\n"
                          "UPDATE TEXT_MESSAGE SET METADATA = %4 WHERE TEXT_MESSAGE_ID = 3;\n")
        .arg(blobLiteral(adminProfile), blobLiteral(bobProfile), blobLiteral(editedMetadata.toByteArray()),
             blobLiteral(issueMetadata.toByteArray()));
}

// Writes the fixture database to the path, then runs extraSql on it.
inline void createV8Fixture(const QString &databasePath, const QString &extraSql = QString())
{
    QFile script(QStringLiteral(KESTRO_V8_FIXTURE_SQL));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly)) << script.fileName().toStdString();
    runSqlite(databasePath, QString::fromUtf8(script.readAll()) + fixtureBlobSql() + extraSql);
}

} // namespace kestro_server_app_test
