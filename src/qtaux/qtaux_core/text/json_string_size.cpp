#include "qtaux/qtaux_core/text/json_string_size.h"

#include <QtCore/QChar>

namespace {

// The bytes an ASCII character takes written in a JSON string: the short
// escapes (quote, backslash, \b \f \n \r \t) two, the other control
// characters six (\u00XX), the rest one.
struct AsciiBytes
{
    unsigned char of[0x80] = {};

    constexpr AsciiBytes()
    {
        for (int unit = 0; unit < 0x80; ++unit) {
            if (unit == '"' || unit == '\\' || unit == '\b' || unit == '\f' || unit == '\n' || unit == '\r'
                || unit == '\t')
                of[unit] = 2;
            else
                of[unit] = unit < 0x20 ? 6 : 1;
        }
    }
};

constexpr AsciiBytes kAsciiBytes;

} // namespace

qint64 JsonStringSize::ofContent(QStringView text)
{
    qint64 bytes = 0;
    const qsizetype size = text.size();
    const char16_t *units = text.utf16();
    qsizetype i = 0;
    // Up to the first surrogate each unit is a character of its own, counted
    // from a table with no branch but the loop's: a page of megabytes is
    // measured in a millisecond or two.
    for (; i < size; ++i) {
        const char16_t unit = units[i];
        if (QChar::isSurrogate(unit))
            break;
        bytes += unit < 0x80 ? kAsciiBytes.of[unit] : 2 + (unit >= 0x800);
    }
    for (; i < size; ++i) {
        const char16_t unit = units[i];
        if (!QChar::isSurrogate(unit)) {
            bytes += unit < 0x80 ? kAsciiBytes.of[unit] : 2 + (unit >= 0x800);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            bytes += 4;
            ++i;
        } else {
            bytes += 6; // a lone surrogate, escaped
        }
    }
    return bytes;
}
