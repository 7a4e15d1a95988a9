#pragma once

#include <QtCore/QTemporaryFile>

namespace http_server_core_impl {

// A temporary file in the system's temporary directory that always opens
// read-write and unbuffered, whatever mode is asked for: its writer buffers.
// Deleting it removes the file.
class UnbufferedTemporaryFile : public QTemporaryFile
{
public:
    // Named as QTemporaryFile names its files by default.
    UnbufferedTemporaryFile();

    using QTemporaryFile::open;
    bool open(OpenMode mode) override;
};

} // namespace http_server_core_impl
