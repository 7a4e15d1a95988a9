/*
 * Helpers for qualified method names, line splitting, checked number parsing and percent text. The
 * two name functions share one splitter that logs and returns an empty list on bad input. The
 * percent text rounds through a clamped 32-bit count of hundredths.
 */
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QDebug>
#include <QtCore/QLatin1StringView>

#include <cmath>
#include <limits>

namespace {

// The non-empty "::" parts of a qualified method name, or an empty list after
// logging why the name is unusable.
QStringList methodNameParts(const QString &fullMethodName)
{
    if (fullMethodName.isEmpty()) {
        qCritical() << "fullMethodName is empty";
        return {};
    }
    // Empty parts are dropped, so "::method" gives just ["method"] and is rejected below.
    QStringList parts = fullMethodName.split(QLatin1StringView("::"), Qt::SkipEmptyParts, Qt::CaseSensitive);
    if (parts.size() < 2) {
        qCritical() << "Wrong fullMethodName:" << fullMethodName;
        return {};
    }
    return parts;
}

// Rounds half away from zero and clamps into the 32-bit range; NaN gives 0.
qint32 roundToInt32Clamped(double v)
{
    if (std::isnan(v))
        return 0;
    // Shifting by half before the truncating cast rounds half away from zero: 2.5 becomes 3.0 and
    // gives 3, and -2.5 becomes -3.0 and gives -3.
    v = v >= 0 ? v + 0.5 : v - 0.5;
    if (v >= static_cast<double>(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (v <= static_cast<double>(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(v); // truncates toward zero
}

} // namespace

QString StringUtil::fullClassNameFromFullMethodName(const QString &fullMethodName)
{
    QStringList parts = methodNameParts(fullMethodName);
    if (parts.isEmpty())
        return QString();
    parts.removeLast();
    return parts.join(QLatin1StringView("::"));
}

QString StringUtil::shortClassNameFromFullMethodName(const QString &fullMethodName)
{
    const QStringList parts = methodNameParts(fullMethodName);
    if (parts.isEmpty())
        return QString();
    // The part before the method: ["ns", "Class", "method"] gives "Class".
    return parts.at(parts.size() - 2);
}

QStringList StringUtil::splitLines(QString text)
{
    // CR LF must become LF before lone CRs do, or it would turn into two breaks and add an empty
    // line.
    text.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
}

bool StringUtil::toInt64(const QString &text, qint64 *out, int base)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, base);
    if (!ok)
        return false;
    if (out)
        *out = value;
    return true;
}

bool StringUtil::toUInt16(const QString &text, quint16 *out, int base)
{
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, base);
    // A value above 65535, such as 70000, fails instead of wrapping.
    if (!ok || value > std::numeric_limits<quint16>::max())
        return false;
    if (out)
        *out = static_cast<quint16>(value);
    return true;
}

QString StringUtil::toPercentString(double part, double total)
{
    if (total == 0)
        return QStringLiteral("00.00%");

    // Rounded to whole hundredths of a percent: 1 of 3 gives 3333.33, rounded to 3333, so 33.33.
    const qint32 hundredths = roundToInt32Clamped(part / total * 10000);
    const double percent = hundredths / 100.0;
    QString text = QString::number(percent, 'g', 6);
    if (text.contains(QLatin1Char('e'))) {
        // Six significant digits switch to exponent form from a million percent
        // on; print those whole instead of "1e+06.00%".
        text = QString::number(percent, 'f', 0);
    }

    // Pads to two decimals: "12.5" (1 of 8) gains "0%", "0" gains ".00%", and "33.33" gains only
    // "%".
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        text += QLatin1StringView(".00%");
    else if (dot == text.size() - 2)
        text += QLatin1StringView("0%");
    else
        text += QLatin1Char('%');
    return text;
}
