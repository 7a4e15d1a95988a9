#include "web_server_kit/http_server_core/impl/unbuffered_temporary_file.h"

namespace http_server_core_impl {

bool UnbufferedTemporaryFile::open(OpenMode mode)
{
    Q_UNUSED(mode);
    return QTemporaryFile::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

} // namespace http_server_core_impl
