// Log records whose texts come from outside: clients' names and messages end
// up in log lines. Input: one byte for the message type, then the function
// signature up to the first NUL, then the message.
#include "application_logger/log_event.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QtMsgType type = static_cast<QtMsgType>(data[0] % 5);
    const char *rest = reinterpret_cast<const char *>(data + 1);
    const size_t restSize = size - 1;
    const void *nul = std::memchr(rest, 0, restSize);
    const size_t functionSize = nul ? static_cast<const char *>(nul) - rest : restSize;
    const QByteArray function(rest, static_cast<qsizetype>(functionSize));
    const QByteArray messageBytes = nul ? QByteArray(rest + functionSize + 1, static_cast<qsizetype>(restSize - functionSize - 1))
                                        : QByteArray();
    const QString message = QString::fromUtf8(messageBytes);

    const QMessageLogContext context("fuzz.cpp", 7, function.constData(), "default");
    const LogEvent event(type, context, message);
    const QByteArray &line = event.toLine();

    // A line break in a line comes only from a real one in the texts, never from an escape.
    const bool textsHaveBreaks = message.contains(QLatin1Char('\n')) || message.contains(QLatin1Char('\r'))
        || function.contains('\n') || function.contains('\r');
    if (!textsHaveBreaks && (line.contains('\n') || line.contains('\r')))
        std::abort();
    if (event.shortFunctionName().size() > QString::fromUtf8(function).size())
        std::abort();
    return 0;
}
