#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// Small text helpers shared by the whole system. All functions are reentrant
// and independent of the machine's locale.
class StringUtil
{
public:
    StringUtil() = delete;

    // "ns::Class::method" gives "ns::Class". An empty text logs
    // "fullMethodName is empty", a text of fewer than two non-empty "::" parts
    // logs "Wrong fullMethodName:"; both at critical level, returning "".
    static QString fullClassNameFromFullMethodName(const QString &fullMethodName);
    // "ns::Class::method" gives "Class"; errors as above. Callers pass the
    // literal qualified name of their toString(), e.g. "HostPort::toString".
    static QString shortClassNameFromFullMethodName(const QString &fullMethodName);

    // Cuts the text at CR LF, lone CR and LF. Empty parts are kept: a text
    // that ends with a line break yields a last empty line, "" yields [""].
    static QStringList splitLines(QString text);

    // Signed 64-bit parse in the given base. *out is written only on success.
    static bool toInt64(const QString &text, qint64 *out, int base);
    // Unsigned parse in the given base that must fit 16 bits. *out is written
    // only on success.
    static bool toUInt16(const QString &text, quint16 *out, int base);

    // part / total as a percentage with two decimals: 1 of 8 gives "12.50%",
    // 0 of 5 "0.00%". A total of 0 gives "00.00%". Results beyond the 32-bit
    // range of hundredths of a percent (huge ratios, infinities) are clamped,
    // NaN counts as 0.
    static QString toPercentString(double part, double total);
};
