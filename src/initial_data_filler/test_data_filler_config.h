#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// What the test data filler generates, read from a JSON file. Every key is
// optional: a missing key or a value of another type gives an empty list or
// 0, and a number counts only when it is a whole number that fits a 32-bit
// int. Directory elements are relative to the file's folder: each stored path
// is that folder's absolute path, "/" and the element.
class TestDataFillerConfig
{
public:
    QStringList m_charactersDirs;
    QStringList m_publicRoomNamesDirs;
    QStringList m_textsDirs;
    QStringList m_attachmentsDirs;
    int m_totalNumberOfUsers = 0;
    int m_minUsersInPublicRoom = 0;
    int m_maxUsersInPublicRoom = 0;
    int m_numberOfPrivateRoomsPerUser = 0;
    int m_totalNumberOfPublicRooms = 0;
    int m_totalNumberOfTextMessages = 0;
    int m_totalNumberOfAttachments = 0;

    // Reads the file and logs the result at debug level. A file that cannot
    // be read ("Cannot read config file:") or is not JSON ("Json parse
    // error: ") is logged at critical level and ends the process with exit
    // code 1: the filler cannot run without its configuration.
    static TestDataFillerConfig fromJsonConfigFile(const QString &path);
    // The same reading without ending anything: false, after the critical
    // line, when the file cannot be read or is not JSON.
    [[nodiscard]] static bool read(const QString &path, TestDataFillerConfig *out);

    QString toString() const;

    friend bool operator==(const TestDataFillerConfig &a, const TestDataFillerConfig &b) = default;
};
