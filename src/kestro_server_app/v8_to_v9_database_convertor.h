#pragma once

#include "persistent_data_entities/text_message/text_message_type.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

class TextMessageProperties;
class UserProperties;

// Copies a storage directory's previous-format database
// (kestro_server_database_v8.db) into a new current-format file
// (kestro_server_database_v9.db) once, in one transaction with foreign keys
// on, re-encoding the columns whose representation changed. The old file is
// only read and stays where it is.
//
// Lives for one call of tryToConvertIfNotExists. Main thread, during start-up,
// before anything else opens the database.
class V8ToV9DatabaseConvertor
{
public:
    V8ToV9DatabaseConvertor() = default;
    ~V8ToV9DatabaseConvertor();
    V8ToV9DatabaseConvertor(const V8ToV9DatabaseConvertor &) = delete;
    V8ToV9DatabaseConvertor &operator=(const V8ToV9DatabaseConvertor &) = delete;

    // True when there was nothing to convert (no directory, no old file, or a
    // current file already there) or the conversion succeeded. False when it
    // failed: "Database conversion failed:" with the reason is logged at
    // critical level and no current-format file is left behind.
    bool tryToConvertIfNotExists(const QString &storageDir);

    // Decoders of the old record blobs. They never fail as a whole: a part
    // that cannot be read is logged at warning level and skipped, the rest is
    // used.

    // The profile of a user, from a list of nested (Int16 key, value) lists.
    static UserProperties userPropsFromSerializedProfileFields(const QByteArray &profileFields);
    // Updates the type and properties from a list of (Int8 key, value) pairs;
    // what the blob does not mention keeps the value given.
    static void processSerializedTextMessageMetadata(const QByteArray &metadata, TextMessageType *textMessageType,
                                                     TextMessageProperties *properties);
    // Updates the properties from a list of (Int16 key, ByteArray value) pairs.
    static void processSerializedTextMessageMetadataProperties(const QByteArray &metadataProperties,
                                                               TextMessageProperties *properties);

private:
    // Both throw the QSqlError of the first statement that fails.
    void createTables();
    void convertTables();
    // Closes both connections and drops their registrations.
    void closeDatabases();

    QSqlDatabase m_v8Database;
    QSqlDatabase m_v9Database;
};
