/*
 * Converts the previous format's SQLite database in a storage directory into the current format's
 * file, and does so only when the old file exists and the new one does not. Both files are opened
 * as QSQLITE connections named by their own paths; the new file gets its tables and then receives
 * every table of kConversions in order, each source row read by one SELECT, turned into a target
 * row by its mapping and written by one prepared INSERT. All writes run in one transaction. Any
 * SQL failure throws a QSqlError up to tryToConvertIfNotExists, which closes both connections and
 * deletes the new file, so no partial file survives.
 */
#include "kestro_server_app/v8_to_v9_database_convertor.h"

#include "persistent_data_entities/attachment/attachment_properties.h"
#include "persistent_data_entities/room/user_to_room_relation_properties.h"
#include "persistent_data_entities/text_message/text_markup_type.h"
#include "persistent_data_entities/text_message/text_message_priority.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/user/user_picture_properties.h"
#include "persistent_data_entities/user/user_properties.h"
#include "storage/storage_impl/database_file_permissions.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QVariant>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include <functional>

namespace {

// The old file is only read; a new file that already exists means conversion is skipped, not
// repeated.
const QString kV8FileName = QStringLiteral("kestro_server_database_v8.db");
const QString kV9FileName = QStringLiteral("kestro_server_database_v9.db");
// The connection name is the file path, so the two connections opened by one conversion never
// share a name.
const QString kDriverName = QStringLiteral("QSQLITE");

// The current schema's tables without their indexes and without
// USER_SESSION_SNAPSHOT: the storage adds those when it opens the file.
const char *const kCreateTableSql[] = {
    "CREATE TABLE IF NOT EXISTS ID_COUNTER (ENTITY_TYPE INTEGER PRIMARY KEY, NEXT_ENTITY_ID INTEGER)",
    "CREATE TABLE IF NOT EXISTS ROOM (ROOM_ID INTEGER PRIMARY KEY, ROOM_TYPE INTEGER NOT NULL, ROOM_NAME TEXT, "
    "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS USER (USER_ID INTEGER PRIMARY KEY, USER_NAME TEXT UNIQUE NOT NULL, "
    "PASSWORD_HASH TEXT NOT NULL, ACCOUNT_STATUS INTEGER NOT NULL, IS_ADMIN INTEGER NOT NULL, "
    "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS USER_TO_ROOM_RELATION (USER_ID INTEGER NOT NULL, ROOM_ID INTEGER NOT NULL, "
    "PROPERTIES BLOB, PRIMARY KEY (USER_ID, ROOM_ID), FOREIGN KEY (USER_ID) REFERENCES USER (USER_ID), "
    "FOREIGN KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))",
    "CREATE TABLE IF NOT EXISTS USER_PICTURE (USER_ID INTEGER PRIMARY KEY, IMAGE_DATA BLOB, PROPERTIES BLOB, "
    "CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, "
    "FOREIGN KEY (USER_ID) REFERENCES USER (USER_ID))",
    "CREATE TABLE IF NOT EXISTS TEXT_MESSAGE (TEXT_MESSAGE_ID INTEGER PRIMARY KEY, USER_ID INTEGER NOT NULL, "
    "ROOM_ID INTEGER NOT NULL, PARENT_TEXT_MESSAGE_ID INTEGER NOT NULL, TEXT_MESSAGE_TYPE INTEGER NOT NULL, "
    "TEXT_MARKUP_TYPE INTEGER NOT NULL, TEXT_MESSAGE_TEXT TEXT, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT "
    "NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, FOREIGN KEY (USER_ID) REFERENCES USER (USER_ID), FOREIGN "
    "KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))",
    "CREATE TABLE IF NOT EXISTS ATTACHMENT (ATTACHMENT_ID INTEGER PRIMARY KEY, TEXT_MESSAGE_ID INTEGER NOT NULL, "
    "ROOM_ID INTEGER NOT NULL, ATTACHMENT_STATE INTEGER NOT NULL, FILE_NAME TEXT, FILE_SIZE INTEGER NOT NULL, "
    "FILE_CHECKSUM BLOB, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, "
    "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, FOREIGN KEY (TEXT_MESSAGE_ID) REFERENCES TEXT_MESSAGE "
    "(TEXT_MESSAGE_ID), FOREIGN KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))",
    "CREATE TABLE IF NOT EXISTS ATTACHMENT_DOWNLOAD_TASK (ATTACHMENT_ID INTEGER PRIMARY KEY, FILE_PATH_NAME TEXT, "
    "STATE INTEGER NOT NULL, FOREIGN KEY (ATTACHMENT_ID) REFERENCES ATTACHMENT (ATTACHMENT_ID))",
    "CREATE TABLE IF NOT EXISTS ATTACHMENT_UPLOAD_TASK (ATTACHMENT_ID INTEGER PRIMARY KEY, FILE_PATH_NAME TEXT, "
    "STATE INTEGER NOT NULL, FOREIGN KEY (ATTACHMENT_ID) REFERENCES ATTACHMENT (ATTACHMENT_ID))",
    "CREATE TABLE IF NOT EXISTS LOCAL_DATA_ITEM (LOCAL_DATA_ITEM_ID INTEGER PRIMARY KEY, DATA_TYPE INTEGER NOT "
    "NULL, DATA BLOB)",
    "CREATE TABLE IF NOT EXISTS SERVER_PROPERTY (TYPE INTEGER PRIMARY KEY, DATA BLOB)",
};

// Turns one source row (columns in select order) into the target row
// (columns in insert order).
using RowMapping = std::function<QVariantList(const QSqlQuery &)>;

// One table's copy: the columns selected from the old file, the columns inserted into the new one,
// and the mapping between them. The number of placeholders comes from targetColumns, so the
// mapping must return exactly that many values, in that order.
struct TableConversion
{
    const char *table;
    const char *sourceColumns;
    const char *targetColumns;
    RowMapping mapping;
};

// Passes every selected column through unchanged, in select order; it is used only where the
// source and target column lists are the same.
QVariantList copyRow(const QSqlQuery &row)
{
    QVariantList values;
    for (int i = 0; i < row.record().count(); ++i) {
        values.append(row.value(i));
    }
    return values;
}

// The select yields four columns. PROPERTIES becomes a null byte array, and the old last-modified
// time fills both CREATED_UTC_MILLIS and LAST_MODIFIED_UTC_MILLIS, because nothing else is
// selected for the creation time.
QVariantList convertRoom(const QSqlQuery &row)
{
    const QVariant lastModified = row.value(3);
    return {row.value(0), row.value(1), row.value(2), QVariant(QMetaType(QMetaType::QByteArray)), lastModified,
            lastModified};
}

// Bit 1 of USER_ROLES decides IS_ADMIN: roles 3 give 1, roles 2 give 0. PROFILE_FIELDS is decoded
// into UserProperties and stored as that object's byte array.
QVariantList convertUser(const QSqlQuery &row)
{
    const bool isAdmin = (row.value(4).toLongLong() & 1) != 0;
    const QByteArray properties =
        V8ToV9DatabaseConvertor::userPropsFromSerializedProfileFields(row.value(5).toByteArray()).toByteArray();
    const QVariant lastModified = row.value(6);
    return {row.value(0), row.value(1), row.value(2), row.value(3), isAdmin ? 1 : 0, properties, lastModified,
            lastModified};
}

// The old STATE bit mask becomes separate flags in one properties blob. For example, state 5 sets
// the moderator and pinned flags, and state 10 sets the archived and notifications-muted flags.
QVariantList convertUserToRoomRelation(const QSqlQuery &row)
{
    const qint64 state = row.value(2).toLongLong();
    UserToRoomRelationProperties properties;
    properties.setIsModerator((state & 1) != 0);
    properties.setIsArchived((state & 2) != 0);
    properties.setIsPinned((state & 4) != 0);
    properties.setIsNotificationsMuted((state & 8) != 0);
    return {row.value(0), row.value(1), properties.toByteArray()};
}

// Every picture gets default UserPictureProperties, and the old last-modified time is used for
// both time columns.
QVariantList convertUserPicture(const QSqlQuery &row)
{
    const QVariant lastModified = row.value(2);
    return {row.value(0), row.value(1), UserPictureProperties().toByteArray(), lastModified, lastModified};
}

// Only content types 2, 3 and 4 get their own markup; every other value, including any that is not
// listed, becomes plain text.
TextMarkupType markupFromContentType(qint64 contentType)
{
    switch (contentType) {
    case 2:
        return TextMarkupType::TextHtml;
    case 3:
        return TextMarkupType::TextMarkdown;
    case 4:
        return TextMarkupType::TextCode;
    default:
        return TextMarkupType::TextPlain;
    }
}

// The type starts as Regular and changes only if the metadata holds a Type key. Priority comes
// from its own column and is set before the metadata is applied. CONTENT is read as bytes and
// decoded as UTF-8 into the text column.
QVariantList convertTextMessage(const QSqlQuery &row)
{
    TextMessageType type = TextMessageType::Regular;
    TextMessageProperties properties;
    properties.setPriority(TextMessagePriority::fromInt(row.value(6).toInt()));
    V8ToV9DatabaseConvertor::processSerializedTextMessageMetadata(row.value(7).toByteArray(), &type, &properties);
    return {row.value(0),
            row.value(1),
            row.value(2),
            row.value(3),
            type.value(),
            markupFromContentType(row.value(4).toLongLong()).value(),
            QString::fromUtf8(row.value(5).toByteArray()),
            properties.toByteArray(),
            row.value(8),
            row.value(9)};
}

// The target row takes columns 0 to 6 as they are, then a properties blob built only from whether
// HAS_THUMBNAIL is non-zero, then the last-modified time for both time columns.
QVariantList convertAttachment(const QSqlQuery &row)
{
    const AttachmentProperties properties(row.value(8).toLongLong() != 0);
    const QVariant lastModified = row.value(9);
    return {row.value(0), row.value(1), row.value(2), row.value(3),           row.value(4),
            row.value(5), row.value(6), properties.toByteArray(), lastModified, lastModified};
}

// In foreign-key order: every table after the tables it points to.
const TableConversion kConversions[] = {
    {"ID_COUNTER", "ENTITY_TYPE, NEXT_ENTITY_ID", "ENTITY_TYPE, NEXT_ENTITY_ID", copyRow},
    {"ROOM", "ROOM_ID, ROOM_TYPE, ROOM_NAME, LAST_MODIFIED_UTC_MILLIS",
     "ROOM_ID, ROOM_TYPE, ROOM_NAME, PROPERTIES, CREATED_UTC_MILLIS, LAST_MODIFIED_UTC_MILLIS", convertRoom},
    {"USER",
     "USER_ID, USER_NAME, PASSWORD_HASH, ACCOUNT_STATUS, USER_ROLES, PROFILE_FIELDS, LAST_MODIFIED_UTC_MILLIS",
     "USER_ID, USER_NAME, PASSWORD_HASH, ACCOUNT_STATUS, IS_ADMIN, PROPERTIES, CREATED_UTC_MILLIS, "
     "LAST_MODIFIED_UTC_MILLIS",
     convertUser},
    {"USER_TO_ROOM_RELATION", "USER_ID, ROOM_ID, STATE", "USER_ID, ROOM_ID, PROPERTIES", convertUserToRoomRelation},
    {"USER_PICTURE", "USER_ID, USER_PICTURE_DATA, LAST_MODIFIED_UTC_MILLIS",
     "USER_ID, IMAGE_DATA, PROPERTIES, CREATED_UTC_MILLIS, LAST_MODIFIED_UTC_MILLIS", convertUserPicture},
    {"TEXT_MESSAGE",
     "TEXT_MESSAGE_ID, USER_ID, ROOM_ID, PARENT_TEXT_MESSAGE_ID, CONTENT_TYPE, CONTENT, PRIORITY, METADATA, "
     "CREATED_UTC_MILLIS, LAST_MODIFIED_UTC_MILLIS",
     "TEXT_MESSAGE_ID, USER_ID, ROOM_ID, PARENT_TEXT_MESSAGE_ID, TEXT_MESSAGE_TYPE, TEXT_MARKUP_TYPE, "
     "TEXT_MESSAGE_TEXT, PROPERTIES, CREATED_UTC_MILLIS, LAST_MODIFIED_UTC_MILLIS",
     convertTextMessage},
    {"ATTACHMENT",
     "ATTACHMENT_ID, TEXT_MESSAGE_ID, ROOM_ID, ATTACHMENT_STATE, FILE_NAME, FILE_SIZE, FILE_CHECKSUM, "
     "FILE_METADATA, HAS_THUMBNAIL, LAST_MODIFIED_UTC_MILLIS",
     "ATTACHMENT_ID, TEXT_MESSAGE_ID, ROOM_ID, ATTACHMENT_STATE, FILE_NAME, FILE_SIZE, FILE_CHECKSUM, PROPERTIES, "
     "CREATED_UTC_MILLIS, LAST_MODIFIED_UTC_MILLIS",
     convertAttachment},
    {"ATTACHMENT_DOWNLOAD_TASK", "ATTACHMENT_ID, FILE_PATH_NAME, STATE", "ATTACHMENT_ID, FILE_PATH_NAME, STATE",
     copyRow},
    {"ATTACHMENT_UPLOAD_TASK", "ATTACHMENT_ID, FILE_PATH_NAME, STATE", "ATTACHMENT_ID, FILE_PATH_NAME, STATE",
     copyRow},
    {"LOCAL_DATA_ITEM", "LOCAL_DATA_ITEM_ID, DATA_TYPE, DATA", "LOCAL_DATA_ITEM_ID, DATA_TYPE, DATA", copyRow},
    {"SERVER_PROPERTY", "TYPE, DATA", "TYPE, DATA", copyRow},
};

// The progress lines of one table's conversion.
class LogTableCvt
{
public:
    // Logs the start line when it is constructed and times the copy from that point.
    explicit LogTableCvt(const QString &table)
        : m_table(table)
    {
        qDebug().noquote() << QStringLiteral("    Converting ") + m_table + QStringLiteral(" table...");
        m_timer.start();
    }

    // Reports the milliseconds since construction. convertTable calls it only after its last row,
    // so a table whose copy threw gets no end line.
    void end() const
    {
        qDebug().noquote() << QStringLiteral("    Done converting ") + m_table + QStringLiteral(" table. (")
                                  + QString::number(m_timer.elapsed()) + QStringLiteral(" ms)");
    }

private:
    QString m_table;
    QElapsedTimer m_timer;
};

// Throws the query's QSqlError, which tryToConvertIfNotExists catches to end the whole conversion.
void execOrThrow(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql)) {
        throw query.lastError();
    }
}

// The connection is registered even when open fails, so closeDatabases finds its name and removes
// it.
void openOrThrow(QSqlDatabase *database, const QString &path)
{
    *database = QSqlDatabase::addDatabase(kDriverName, path);
    database->setDatabaseName(path);
    if (!database->open()) {
        throw database->lastError();
    }
}

// Counts the names in a comma-separated list, for example "TYPE, DATA" gives 2. It relies on no
// column name containing a comma.
int columnCount(const char *columns)
{
    return QByteArray(columns).count(',') + 1;
}

void convertTable(const TableConversion &conversion, const QSqlDatabase &v8Database, const QSqlDatabase &v9Database)
{
    const QString table = QString::fromLatin1(conversion.table);
    const LogTableCvt log(table);

    QSqlQuery select(v8Database);
    // Rows are read once, front to back, so the query need not keep earlier rows.
    select.setForwardOnly(true);
    execOrThrow(select, QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(conversion.sourceColumns), table));

    QStringList placeholders;
    for (int i = 0; i < columnCount(conversion.targetColumns); ++i) {
        placeholders.append(QStringLiteral("?"));
    }
    QSqlQuery insert(v9Database);
    // Prepared once and executed per row with freshly bound values, so the SQL text is parsed only
    // once per table.
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, QLatin1String(conversion.targetColumns), placeholders.join(u',')))) {
        throw insert.lastError();
    }

    // next() returns false both at the end and on a read error; lastError tells them apart, so a
    // failed read is not taken for the end of the table.
    while (true) {
        if (!select.next()) {
            if (select.lastError().isValid()) {
                throw select.lastError();
            }
            break;
        }
        const QVariantList values = conversion.mapping(select);
        for (int i = 0; i < values.size(); ++i) {
            insert.bindValue(i, values.at(i));
        }
        if (!insert.exec()) {
            throw insert.lastError();
        }
    }
    log.end();
}

} // namespace

// Closes any connection that is still open, for example after an exception that was not a
// QSqlError escaped a helper outside the try block.
V8ToV9DatabaseConvertor::~V8ToV9DatabaseConvertor()
{
    closeDatabases();
}

// Returns true when there is nothing to do: the directory is missing, there is no old file, or a
// new file already exists. It also returns true after a successful conversion, and false only when
// the conversion failed.
bool V8ToV9DatabaseConvertor::tryToConvertIfNotExists(const QString &storageDir)
{
    const QDir dir(storageDir);
    const QString v8Path = dir.absoluteFilePath(kV8FileName);
    const QString v9Path = dir.absoluteFilePath(kV9FileName);
    if (!dir.exists() || !QFileInfo::exists(v8Path) || QFileInfo::exists(v9Path)) {
        return true;
    }

    qDebug() << "Start converting database from v8 to v9...";
    QElapsedTimer timer;
    timer.start();
    QString failure;
    try {
        openOrThrow(&m_v8Database, v8Path);
        // Made owner-only before SQLite would make it readable by everyone.
        // When it cannot be made, opening it below fails and says why.
        (void)DatabaseFilePermissions::createOwnerOnlyIfMissing(v9Path);
        // The new file is created owner-only first (see above); opening it is what reports a
        // failure.
        openOrThrow(&m_v9Database, v9Path);
        {
            QSqlQuery query(m_v9Database);
            // With foreign keys on, a row that points to a row not yet copied fails its insert;
            // kConversions is ordered so that this cannot happen for consistent data.
            execOrThrow(query, QStringLiteral("PRAGMA foreign_keys = ON"));
            // One transaction over all tables: nothing is written to the file unless COMMIT
            // succeeds, and the single commit avoids writing to disk after every row.
            execOrThrow(query, QStringLiteral("BEGIN TRANSACTION"));
        }
        createTables();
        convertTables();
        {
            QSqlQuery query(m_v9Database);
            execOrThrow(query, QStringLiteral("COMMIT"));
        }
        // Both connections are closed before returning, so the storage can open the new file on
        // its own connection.
        closeDatabases();
        qDebug("Done converting database. (%lld ms)", static_cast<long long>(timer.elapsed()));
        return true;
    } catch (const QSqlError &error) {
        failure = error.text();
    } catch (...) {
        failure = QStringLiteral("unspecified error");
    }
    qCritical().noquote() << QStringLiteral("Database conversion failed:") << failure;
    closeDatabases();
    // An uncommitted file never survives: the next start tries again.
    QFile::remove(v9Path);
    return false;
}

// Each statement uses IF NOT EXISTS. Indexes and the session snapshot table are left to the
// storage.
void V8ToV9DatabaseConvertor::createTables()
{
    qDebug() << "  Creating tables...";
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(m_v9Database);
    for (const char *sql : kCreateTableSql) {
        execOrThrow(query, QString::fromLatin1(sql));
    }
    qDebug("  Done creating tables. (%lld ms)", static_cast<long long>(timer.elapsed()));
}

// Converts the tables one at a time in kConversions order; the first table that throws stops the
// rest.
void V8ToV9DatabaseConvertor::convertTables()
{
    qDebug() << "  Converting tables...";
    QElapsedTimer timer;
    timer.start();
    for (const TableConversion &conversion : kConversions) {
        convertTable(conversion, m_v8Database, m_v9Database);
    }
    qDebug("  Done converting tables. (%lld ms)", static_cast<long long>(timer.elapsed()));
}

// Each handle is reset before removeDatabase, since Qt removes a connection only when no
// QSqlDatabase still refers to it. An empty name means the connection was never opened or was
// already removed, so calling this again only resets the handles.
void V8ToV9DatabaseConvertor::closeDatabases()
{
    for (QSqlDatabase *database : {&m_v8Database, &m_v9Database}) {
        const QString name = database->connectionName();
        database->close();
        *database = QSqlDatabase();
        if (!name.isEmpty()) {
            QSqlDatabase::removeDatabase(name);
        }
    }
}
