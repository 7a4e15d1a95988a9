/*
 * Builds log records from Qt message-handler input and renders them as text lines. The constructor
 * copies the context strings, undoes two debug-stream escapes and stamps the UTC time.
 * shortFunctionName() and toLine() compute their result once into mutable members, and toLine()
 * takes its name part from shortFunctionName().
 */
#include "application_logger/log_event.h"

#include <QtCore/QDateTime>
#include <QtCore/QMessageLogContext>
#include <QtCore/QStringList>

#include <limits>

namespace {

QString fromUtf8OrEmpty(const char *text)
{
    // A null context pointer yields a null QString.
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
    const qsizetype parenthesis = text.lastIndexOf(QLatin1Char('('));
    if (parenthesis >= 0)
        text.truncate(parenthesis);
    // Worked example: "void __thiscall Foo::Bar::baz(int)" is cut to "void __thiscall
    // Foo::Bar::baz". Removing 11 characters drops " __thiscall" but keeps the space after it,
    // giving "void Foo::Bar::baz". That becomes "Foo::Bar::baz", and the last two parts give
    // "Bar::baz".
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
    return QString();
}

// "hh:mm:ss" of a UTC second in local time. The conversion consults the C
// library's time-zone state (a file status check per call), so each thread
// does it once per second; offsets change only at whole seconds.
const QString &localTimeOfSecond(qint64 utcSecond)
{
    // The minimum value never matches a real second, so the first call on each thread always
    // formats. The returned reference stays valid only until this thread asks for another second.
    thread_local qint64 t_second = std::numeric_limits<qint64>::min();
    thread_local QString t_text;
    if (utcSecond != t_second) {
        t_text = QDateTime::fromSecsSinceEpoch(utcSecond, Qt::LocalTime).toString(QStringLiteral("hh:mm:ss"));
        t_second = utcSecond;
    }
    return t_text;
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
        // Division truncates toward zero, so a negative time needs adjusting. For example, -1500
        // ms gives second -1 and millis -500, which is corrected to second -2 and millis 500.
        qint64 second = m_timestampUtcMillis / 1000;
        int millis = static_cast<int>(m_timestampUtcMillis % 1000);
        if (millis < 0) {
            millis += 1000;
            --second;
        }
        const QString levelName = m_level.upperCaseName();
        const QString lineNumber = QString::number(m_line);
        const QString &function = shortFunctionName();
        QString text;
        text.reserve(13 + levelName.size() + function.size() + lineNumber.size() + m_message.size() + 6);
        text += localTimeOfSecond(second);
        text += QLatin1Char(':');
        // Three digits with leading zeros: 47 ms gives '0', '4', '7'.
        text += QLatin1Char(static_cast<char>('0' + millis / 100));
        text += QLatin1Char(static_cast<char>('0' + millis / 10 % 10));
        text += QLatin1Char(static_cast<char>('0' + millis % 10));
        text += QLatin1Char(' ');
        text += levelName;
        text += QLatin1Char(' ');
        text += function;
        text += QLatin1Char(':');
        text += lineNumber;
        text += QLatin1String(" - ");
        text += m_message;
        // A cheap search for the tail shared by both markers guards the two removal passes.
        if (text.contains(QLatin1String("pre]"))) {
            text.remove(QLatin1String("[pre]"));
            text.remove(QLatin1String("[/pre]"));
        }
        m_lineText = text.toUtf8();
        m_hasLine = true;
    }
    return m_lineText;
}
