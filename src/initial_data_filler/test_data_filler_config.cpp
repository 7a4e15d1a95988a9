/*
 * Loads the test data filler configuration from a JSON file. read maps the file's top-level object
 * onto a TestDataFillerConfig, using readDirs for the folder lists and readCount for the counts,
 * and then logs the result through toString. fromJsonConfigFile calls read and ends the process
 * when read fails. toString lists every field, with lists joined by commas and counts in decimal.
 */
#include "initial_data_filler/test_data_filler_config.h"

#include "initial_data_filler/impl/end_process.h"

#include "qtaux/qtaux_core/files/file_util.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <cmath>
#include <limits>

namespace {

// A missing key or a non-array value gives an empty array and so an empty list. Each element's
// text is joined to the folder without checking its type, so a number element gives the folder
// followed by "/" alone.
QStringList readDirs(const QJsonObject &root, const QString &key, const QString &baseDir)
{
    QStringList dirs;
    for (const QJsonValue &element : root.value(key).toArray()) {
        dirs.append(baseDir + QLatin1Char('/') + element.toString());
    }
    return dirs;
}

// JSON numbers are doubles, so a count is kept only when it has no fractional part and lies in the
// int range. For example, 12 gives 12, while 12.5, 3e10 and the string "12" each give 0.
int readCount(const QJsonObject &root, const QString &key)
{
    const QJsonValue value = root.value(key);
    if (!value.isDouble()) {
        return 0;
    }
    const double number = value.toDouble();
    if (number != std::trunc(number) || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max()) {
        return 0;
    }
    return static_cast<int>(number);
}

} // namespace

TestDataFillerConfig TestDataFillerConfig::fromJsonConfigFile(const QString &path)
{
    TestDataFillerConfig config;
    // config keeps its default values unless read succeeds.
    if (!read(path, &config)) {
        initial_data_filler_impl::endProcessWithExitCodeOne();
    }
    return config;
}

bool TestDataFillerConfig::read(const QString &path, TestDataFillerConfig *out)
{
    QByteArray bytes;
    if (!FileUtil::readAll(path, &bytes)) {
        qCritical() << "Cannot read config file:" << path;
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // Only a parse error fails here. Valid JSON whose top level is an array yields an empty object
    // below, so every field keeps its default.
    if (parseError.error != QJsonParseError::NoError) {
        qCritical() << QStringLiteral("Json parse error: ") + parseError.errorString();
        return false;
    }

    const QJsonObject root = document.object();
    // absolutePath is the folder that holds the file. With /data/fill.json and the element
    // "texts", the stored path is /data/texts.
    const QString baseDir = QFileInfo(path).absolutePath();
    // The fields are filled into a local copy, and *out is assigned only at the end, so a failing
    // read leaves the caller's object as it was.
    TestDataFillerConfig config;
    config.m_charactersDirs = readDirs(root, QStringLiteral("characters_dirs"), baseDir);
    config.m_publicRoomNamesDirs = readDirs(root, QStringLiteral("public_room_names_dirs"), baseDir);
    config.m_textsDirs = readDirs(root, QStringLiteral("texts_dirs"), baseDir);
    config.m_attachmentsDirs = readDirs(root, QStringLiteral("attachments_dirs"), baseDir);
    config.m_totalNumberOfUsers = readCount(root, QStringLiteral("total_number_of_users"));
    config.m_minUsersInPublicRoom = readCount(root, QStringLiteral("min_users_in_public_room"));
    config.m_maxUsersInPublicRoom = readCount(root, QStringLiteral("max_users_in_public_room"));
    config.m_numberOfPrivateRoomsPerUser = readCount(root, QStringLiteral("number_of_private_rooms_per_user"));
    config.m_totalNumberOfPublicRooms = readCount(root, QStringLiteral("total_number_of_public_rooms"));
    config.m_totalNumberOfTextMessages = readCount(root, QStringLiteral("total_number_of_text_messages"));
    config.m_totalNumberOfAttachments = readCount(root, QStringLiteral("total_number_of_attachments"));
    qDebug() << config.toString();
    *out = config;
    return true;
}

QString TestDataFillerConfig::toString() const
{
    // The label of the debug line is taken from the qualified method name passed here. The entries
    // follow in the order the fields are declared.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("TestDataFillerConfig::toString")));
    builder.add(QStringLiteral("m_charactersDirs"), m_charactersDirs.join(QStringLiteral(", ")));
    builder.add(QStringLiteral("m_publicRoomNamesDirs"), m_publicRoomNamesDirs.join(QStringLiteral(", ")));
    builder.add(QStringLiteral("m_textsDirs"), m_textsDirs.join(QStringLiteral(", ")));
    builder.add(QStringLiteral("m_attachmentsDirs"), m_attachmentsDirs.join(QStringLiteral(", ")));
    builder.add(QStringLiteral("m_totalNumberOfUsers"), QString::number(m_totalNumberOfUsers));
    builder.add(QStringLiteral("m_minUsersInPublicRoom"), QString::number(m_minUsersInPublicRoom));
    builder.add(QStringLiteral("m_maxUsersInPublicRoom"), QString::number(m_maxUsersInPublicRoom));
    builder.add(QStringLiteral("m_numberOfPrivateRoomsPerUser"), QString::number(m_numberOfPrivateRoomsPerUser));
    builder.add(QStringLiteral("m_totalNumberOfPublicRooms"), QString::number(m_totalNumberOfPublicRooms));
    builder.add(QStringLiteral("m_totalNumberOfTextMessages"), QString::number(m_totalNumberOfTextMessages));
    builder.add(QStringLiteral("m_totalNumberOfAttachments"), QString::number(m_totalNumberOfAttachments));
    return builder.toString();
}
