/*
 * Formats one frame as a single report line.
 */
#include "execution_monitor/stack_frame.h"

QString StackFrame::toText() const
{
    QString text;
    if (!module.isEmpty())
        text += module + QLatin1String(" - ");
    if (!function.isEmpty()) {
        text += function;
    } else {
        // Addresses below 2^32 are padded to 8 hex digits, others to 16; for example, 0x1a2b
        // prints as 0x00001a2b().
        const int digits = address < (quint64(1) << 32) ? 8 : 16;
        text += QLatin1String("0x") + QString::number(address, 16).rightJustified(digits, QLatin1Char('0'))
            + QLatin1String("()");
    }
    if (!file.isEmpty())
        text += QLatin1String(", line: ") + QString::number(line);
    return text;
}
