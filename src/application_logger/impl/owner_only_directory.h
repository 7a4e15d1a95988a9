#pragma once

#include <QtCore/QString>

namespace application_logger_impl {

// Log lines and crash reports tell what users did and where the server keeps
// its data, so the directories the logger makes for them are its user's alone.
class OwnerOnlyDirectory
{
public:
    OwnerOnlyDirectory() = delete;

    // Creates the directory and its missing parents, each level it makes with
    // mode 0700; directories that exist keep their mode. True when the path
    // is a directory afterwards.
    static bool makePath(const QString &path);
};

} // namespace application_logger_impl
