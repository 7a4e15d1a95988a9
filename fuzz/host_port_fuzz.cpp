// Address texts from configuration and the command line: "host:port".
#include "qtaux/qtaux_core/values/host_port.h"

#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const HostPort hp = HostPort::fromString(text);
    if (hp.isNull())
        return 0;
    // A parsed address prints back to one that parses the same.
    const HostPort back = HostPort::fromString(hp.toHostPortString());
    if (back.isNull() || back.host() != hp.host() || back.port() != hp.port())
        std::abort();
    (void)hp.toString();
    return 0;
}
