#pragma once

#include <QtCore/QtGlobal>

namespace kestro_server_app_impl {

// The process's limit of open descriptors (RLIMIT_NOFILE). Each client
// connection takes one, so the common soft limit of 1,024 would cap the server
// at far fewer clients than it can serve.
class OpenFileLimit
{
public:
    struct Change
    {
        qint64 before = 0;
        qint64 after = 0;
        // errno of a refused raise, 0 when none was refused.
        int error = 0;
    };

    // Raises the soft limit to the hard limit (to the kernel's per-process
    // maximum when the hard limit is unlimited). The limit stays as it was
    // when the system refuses; nothing is logged here.
    static Change raiseToHardLimit();
    // Logs the outcome at info level, or a warning when the raise was refused.
    static void log(const Change &change);
};

} // namespace kestro_server_app_impl
