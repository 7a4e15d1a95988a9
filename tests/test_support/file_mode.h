#pragma once

// File modes as chmod writes them, and a umask for the length of a test, so a
// test of the modes the server gives its files does not depend on the umask
// it happens to run under.

#include <QtCore/QFile>
#include <QtCore/QString>

#include <sys/stat.h>
#include <sys/types.h>

namespace test_support {

// The permission bits of the file (e.g. 0600); -1 when there is none.
inline int fileMode(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

class ScopedUmask
{
public:
    explicit ScopedUmask(mode_t mask)
        : m_previous(::umask(mask))
    {
    }
    ~ScopedUmask() { ::umask(m_previous); }
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    mode_t m_previous;
};

} // namespace test_support
