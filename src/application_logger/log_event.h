#pragma once

#include "application_logger/log_level.h"

#include <QtCore/QByteArray>
#include <QtCore/QMetaType>
#include <QtCore/QString>

class QMessageLogContext;

// One logged record: the message with its Qt context and the time it was made.
// Travels through queued signals (registered as the metatype "LogEvent").
class LogEvent
{
public:
    // The null event.
    LogEvent();
    // Takes the context texts from UTF-8 and stamps the event with the current
    // UTC time. The escapes that a Qt debug stream writes into a quoted string
    // for a TAB (\t) and a double quote (\") become the real characters again;
    // the escapes of CR and LF (\r, \n) stay as they are, so a logged string
    // cannot start a line of its own. Real line breaks in the text are kept.
    LogEvent(QtMsgType type, const QMessageLogContext &context, const QString &message);

    bool isNull() const { return m_isNull; }
    LogLevel level() const { return m_level; }
    const QString &category() const { return m_category; }
    const QString &file() const { return m_file; }
    // The full function signature.
    const QString &function() const { return m_function; }
    qint32 line() const { return m_line; }
    qint32 version() const { return m_version; }
    const QString &message() const { return m_message; }
    qint64 timestampUtcMillis() const { return m_timestampUtcMillis; }

    // The function signature cut before its last "(", without " __thiscall"
    // and a leading "void ", reduced to its last two "::" parts. Computed once.
    const QString &shortFunctionName() const;

    // "hh:mm:ss:zzz LEVEL shortFunctionName:line - message" in local time and
    // UTF-8, with every "[pre]" and "[/pre]" removed; no line break at the
    // end. Computed once.
    const QByteArray &toLine() const;

private:
    bool m_isNull;
    LogLevel m_level;
    QString m_category;
    QString m_file;
    QString m_function;
    qint32 m_line;
    qint32 m_version;
    QString m_message;
    qint64 m_timestampUtcMillis;

    mutable bool m_hasShortFunctionName = false;
    mutable QString m_shortFunctionName;
    mutable bool m_hasLine = false;
    mutable QByteArray m_lineText;
};

Q_DECLARE_METATYPE(LogEvent)
