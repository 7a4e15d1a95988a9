#pragma once

#include <QtCore/QFileDevice>
#include <QtCore/QString>

namespace attachment_file_storage_impl {

// The mode of every attachment file and thumbnail the server writes: users'
// files are no business of other users of the machine.
inline constexpr QFileDevice::Permissions kAttachmentFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The mode of every directory of the attachments tree, the root included.
inline constexpr QFileDevice::Permissions kAttachmentDirectoryPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// True when the directory exists afterwards; the levels it makes are
// owner-only (kAttachmentDirectoryPermissions). A relative path is refused and
// nothing is created: the attachments root must be absolute.
[[nodiscard]] bool ensureDirectoryExists(const QString &dirPath);

// Makes the attachments root and its two levels of hash directories
// owner-only where they are not, as an older server left them (0755).
// Symbolic links are not followed; failures are ignored. Returns how many
// directories it changed.
int restrictDirectoryModes(const QString &rootPath);

// Removes the file at filePath (an attachment file or its thumbnail two
// levels below the attachments root), then the two hash directories above it
// that are left empty, innermost first, each with a plain rmdir (so a
// directory holding anything, hidden entries included, stays). The root is
// never removed. True when nothing is left at filePath; a directory that
// stays does not change the result.
[[nodiscard]] bool removeFileAndEmptyDirectories(const QString &filePath);

// Removes only the two hash directories above filePath that are empty.
void removeEmptyHashDirectories(const QString &filePath);

} // namespace attachment_file_storage_impl
