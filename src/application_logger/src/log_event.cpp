/*
 * Builds log records from Qt message-handler input and renders them as one text line each. The
 * constructor copies the context strings, undoes two debug-stream escapes and stamps the UTC time.
 * shortFunctionName() and toLine() compute once on first call into mutable members, and toLine()
 * reuses shortFunctionName().
 */
#include "application_logger/src/log_event.h"

#include <QtCore/QDateTime>
#include <QtCore/QMessageLogContext>
#include <QtCore/QStringList>

namespace {

QString fromUtf8OrEmpty(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

QString unescapeMessage(const QString &message)
{
    if (!message.contains(QLatin1Char('\\')))
        return message;
    QString text = message;
    text.replace(QLatin1String("\\t"), QLatin1String("\t"));
    text.replace(QLatin1String("\\\""), QLatin1String("\""));
    return text;
}

QString shortFunctionNameOf(const QString &signature)
{
    QString text = signature;
    // Cutting at the last "(" drops the parameter list, so "void Foo::bar(int)" becomes "void
    // Foo::bar", then "Foo::bar".
    const qsizetype parenthesis = text.lastIndexOf(QLatin1Char('('));
    if (parenthesis >= 0)
        text.truncate(parenthesis);
    const qsizetype thiscall = text.indexOf(QLatin1String(" __thiscall "));
    if (thiscall >= 0)
        text.remove(thiscall, 11);
    if (text.startsWith(QLatin1String("void ")))
        text.remove(0, 5);
    const QStringList parts = text.split(QLatin1String("::"), Qt::SkipEmptyParts);
    if (parts.size() >= 2)
        return parts.at(parts.size() - 2) + QLatin1String("::") + parts.last();
    if (parts.size() == 1)
        return parts.first();
    // An empty signature, or one made only of "::", leaves no parts and yields an empty name.
    return QString();
}

} // namespace

LogEvent::LogEvent()
    : m_isNull(true)
    , m_level(LogLevel::Debug)
    , m_line(0)
    , m_version(0)
    , m_timestampUtcMillis(0)
{
}

LogEvent::LogEvent(QtMsgType type, const QMessageLogContext &context, const QString &message)
    : m_isNull(false)
    , m_level(LogLevel::fromMsgType(type))
    , m_category(fromUtf8OrEmpty(context.category))
    , m_file(fromUtf8OrEmpty(context.file))
    , m_function(fromUtf8OrEmpty(context.function))
    , m_line(context.line)
    , m_version(context.version)
    , m_message(unescapeMessage(message))
    , m_timestampUtcMillis(QDateTime::currentMSecsSinceEpoch())
{
}

const QString &LogEvent::shortFunctionName() const
{
    if (!m_hasShortFunctionName) {
        m_shortFunctionName = shortFunctionNameOf(m_function);
        m_hasShortFunctionName = true;
    }
    return m_shortFunctionName;
}

const QByteArray &LogEvent::toLine() const
{
    if (!m_hasLine) {
        // Converts from UTC to local time for each event, on its first toLine() call; "zzz" gives
        // three-digit milliseconds.
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(m_timestampUtcMillis, Qt::LocalTime);
        QString text = time.toString(QStringLiteral("hh:mm:ss:zzz"));
        text += QLatin1Char(' ');
        text += m_level.upperCaseName();
        text += QLatin1Char(' ');
        text += shortFunctionName();
        text += QLatin1Char(':');
        text += QString::number(m_line);
        text += QLatin1String(" - ");
        text += m_message;
        // A cheap check for the tail shared by both markers comes before the two removal passes.
        if (text.contains(QLatin1String("pre]"))) {
            text.remove(QLatin1String("[pre]"));
            text.remove(QLatin1String("[/pre]"));
        }
        m_lineText = text.toUtf8();
        m_hasLine = true;
    }
    return m_lineText;
}
