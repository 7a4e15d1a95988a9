// Version texts, e.g. from clients and stored server properties.
#include "qtaux/qtaux_core/values/version.h"

#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>

namespace {

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QtMessageHandler previous = qInstallMessageHandler(silence);
    (void)previous;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const Version v = Version::fromString(text);
    if (v.isNull())
        return 0;
    const Version back = Version::fromString(v.toString());
    if (back.isNull() || back.toString() != v.toString())
        std::abort();
    return 0;
}
