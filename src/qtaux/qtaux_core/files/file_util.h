#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// Whole-file reads and writes. Failures are logged at critical level and
// returned as false.
class FileUtil
{
public:
    FileUtil() = delete;

    // Reads the whole file (Qt resource paths ":/..." work too). *data is
    // written only on success.
    [[nodiscard]] static bool readAll(const QString &path, QByteArray *data);

    // Replaces the file's content with data. The new content goes to a
    // temporary file beside it that is renamed over the old one only when
    // written completely, so a failure leaves the old file as it was.
    [[nodiscard]] static bool writeAll(const QString &path, const QByteArray &data);
};
