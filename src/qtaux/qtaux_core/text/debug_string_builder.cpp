/*
 * Collects label/value pairs in one flat list and joins them into a bounded "ClassName[...]" text
 * only when toString() is called. Each value is cut to kValueLimit as it is added. toString() then
 * stops adding entries once the joined text would pass kTextLimit, and notes how many were left
 * out. The constructor and add() shape the entries, while toString() alone handles a leading
 * m_isNull entry.
 */
#include "qtaux/qtaux_core/text/debug_string_builder.h"

#include <QtCore/QLatin1StringView>
#include <QtCore/QSize>

namespace {

const QLatin1StringView kToStringSuffix(".toString()");
const QLatin1StringView kIsNullLabel("m_isNull");

template <typename Int>
QString numberListText(const QList<Int> &values)
{
    QString text;
    // Reserves about four characters per number; longer numbers simply grow the text past that.
    text.reserve(2 + values.size() * 4);
    text += QLatin1Char('{');
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += QString::number(values.at(i));
    }
    text += QLatin1Char('}');
    return text;
}

// The first limit characters of a long text, never half a surrogate pair,
// with its length noted.
QString cutText(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    qsizetype kept = limit;
    // Dropping a high surrogate at the cut keeps the pair whole. With limit 5 and a high surrogate
    // at index 4, only four characters are kept before ".. (N characters)".
    if (text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + QLatin1StringView(".. (") + QString::number(text.size())
           + QLatin1StringView(" characters)");
}

} // namespace

DebugStringBuilder::DebugStringBuilder(const QString &className, const QString &baseText)
    : m_className(className)
{
    if (baseText.isEmpty())
        return;
    const qsizetype open = baseText.indexOf(QLatin1Char('['));
    // open > 0 needs a "[" after the first character. For "Base[a=1, b=2]", the mid call drops the
    // name and both brackets, leaving "a=1, b=2".
    if (open > 0 && baseText.endsWith(QLatin1Char(']')))
        add(QString(), baseText.mid(open + 1, baseText.size() - open - 2));
    else
        add(QString(), baseText);
}

void DebugStringBuilder::add(const QString &label, const QString &value)
{
    if (label.endsWith(kToStringSuffix))
        m_entries.append(label.left(label.size() - kToStringSuffix.size()));
    else
        m_entries.append(label);
    m_entries.append(cutText(value, kValueLimit));
}

void DebugStringBuilder::addBool(const QString &label, bool value)
{
    add(label, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void DebugStringBuilder::addCString(const QString &label, const char *value)
{
    add(label, QString::fromUtf8(value));
}

void DebugStringBuilder::addSize(const QString &label, const QSize &value)
{
    add(label,
        QLatin1StringView("QSize[") + QString::number(value.width()) + QLatin1Char('x')
            + QString::number(value.height()) + QLatin1Char(']'));
}

void DebugStringBuilder::addInt16List(const QString &label, const QList<qint16> &values)
{
    add(label, numberListText(values));
}

void DebugStringBuilder::addInt64List(const QString &label, const QList<qint64> &values)
{
    add(label, numberListText(values));
}

QString DebugStringBuilder::toString() const
{
    qsizetype first = 0;
    if (m_entries.size() >= 2 && m_entries.at(0) == kIsNullLabel) {
        if (m_entries.at(1) == QLatin1StringView("true"))
            return m_className + QLatin1StringView("[Null]");
        first = 2;
    }

    QString inner;
    for (qsizetype i = first; i + 1 < m_entries.size(); i += 2) {
        QString piece;
        // Keyed on the text so far: an empty unlabelled first value adds no separator.
        if (!inner.isEmpty())
            piece += QLatin1StringView(", ");
        const QString &label = m_entries.at(i);
        if (!label.isEmpty()) {
            piece += label;
            piece += QLatin1Char('=');
        }
        piece += m_entries.at(i + 1);
        if (inner.size() + piece.size() <= kTextLimit) {
            inner += piece;
            continue;
        }
        // The room left, never below 1, goes to cutText, so the entry that overflows ends with its
        // length note.
        inner += cutText(piece, qMax<qsizetype>(kTextLimit - inner.size(), 1));
        // Counts the pairs after the one just cut: with ten entries and the cut at i = 4, (10 - 4)
        // / 2 - 1 = 2 more.
        const qsizetype left = (m_entries.size() - i) / 2 - 1;
        if (left > 0)
            inner += QLatin1StringView(", .. ") + QString::number(left) + QLatin1StringView(" more");
        break;
    }
    return m_className + QLatin1Char('[') + inner + QLatin1Char(']');
}
