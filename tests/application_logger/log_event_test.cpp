/*
 * Tests LogEvent, which is built from a Qt message type, a QMessageLogContext and a message text,
 * and exposes the context fields, a UTC timestamp, a shortened function name and a one-line
 * rendering. A probe class, a nested struct and a free function capture real Q_FUNC_INFO strings,
 * so the shortening is checked against what the compiler writes as well as against hand-written
 * signatures. Most tests build events through eventWith, and shortNameOf runs a signature through
 * it. Other tests pin the line layout, level words, [pre] marker removal, which escapes are undone
 * and the null state.
 */
#include "application_logger/log_event.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include "qstring_printer.h"

// Signatures as the compiler's Q_FUNC_INFO writes them.
class LogEventSignatureProbe
{
public:
    // A constructor's signature has no return type, so its short name is the bare class::class
    // pair.
    explicit LogEventSignatureProbe(QString *signature) { *signature = QString::fromUtf8(Q_FUNC_INFO); }
    static QString staticMethod(int) { return QString::fromUtf8(Q_FUNC_INFO); }
    QString constMethod(const QString &) const { return QString::fromUtf8(Q_FUNC_INFO); }
    int returningInt(QString *signature)
    {
        *signature = QString::fromUtf8(Q_FUNC_INFO);
        return 0;
    }
    void returningVoid(QString *signature) { *signature = QString::fromUtf8(Q_FUNC_INFO); }
    template<typename T>
    static QString templated(T)
    {
        return QString::fromUtf8(Q_FUNC_INFO);
    }
    // The lambda's own Q_FUNC_INFO is returned, not fromLambda's, giving a signature with
    // parentheses inside the name.
    static QString fromLambda()
    {
        return [] { return QString::fromUtf8(Q_FUNC_INFO); }();
    }
};

namespace log_event_probe {
struct Inner
{
    static void nested(QString *signature) { *signature = QString::fromUtf8(Q_FUNC_INFO); }
};
} // namespace log_event_probe

static void logEventFreeFunctionProbe(QString *signature)
{
    *signature = QString::fromUtf8(Q_FUNC_INFO);
}

namespace {

// QMessageLogContext keeps the file and function pointers as given, so `function` must stay valid
// while the event is built.
LogEvent eventWith(QtMsgType type, const char *function, int line, const QString &message)
{
    const QMessageLogContext context("probe.cpp", line, function, "default");
    return LogEvent(type, context, message);
}

QString shortNameOf(const QString &signature)
{
    const QByteArray bytes = signature.toUtf8();
    return eventWith(QtDebugMsg, bytes.constData(), 1, QString()).shortFunctionName();
}

} // namespace

TEST(LogEvent, ShortFunctionNameOfSignatures)
{
    struct Case
    {
        const char *signature;
        const char *shortName;
    };
    // The cases show the rule: cut at the last '(', keep the last two '::' parts, and drop a
    // leading "void " and "__thiscall ". For the execute case the last '(' is the one after the
    // inner __cdecl, leaving "int __cdecl ExecutionMonitor::execute(const class std::function<void
    // __cdecl", whose last two '::' parts are "execute(const class std" and "function<void
    // __cdecl".
    const Case cases[] = {
        {"void __cdecl EventLoopFreezeLogger::onService(void)", "__cdecl EventLoopFreezeLogger::onService"},
        {"int __cdecl ExecutionMonitor::execute(const class std::function<void __cdecl(void)> &)",
            "execute(const class std::function<void __cdecl"},
        {"class DataFrame __cdecl DataFrame::readFrom(class QByteArray *,int)",
            "class DataFrame __cdecl DataFrame::readFrom"},
        {"void __thiscall a::b::C::run(void)", "C::run"},
        {"bool __thiscall Foo::isOk(void)const ", "bool Foo::isOk"},
        {"void plain()", "plain"},
        {"noParenthesis", "noParenthesis"},
        {"a::b::c::d", "c::d"},
        {"", ""},
        {"::", ""},
        {"void ::f()", "f"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.signature);
        EXPECT_EQ(shortNameOf(QString::fromUtf8(c.signature)), QString::fromUtf8(c.shortName));
    }
}

// Here a void return is dropped while int, QString and "static" stay, and namespaces beyond the
// last two parts go.
TEST(LogEvent, ShortFunctionNameOfCompilerSignatures)
{
    QString signature;
    LogEventSignatureProbe probe(&signature);
    EXPECT_EQ(shortNameOf(signature), QStringLiteral("LogEventSignatureProbe::LogEventSignatureProbe")) << qPrintable(signature);

    signature = LogEventSignatureProbe::staticMethod(1);
    EXPECT_EQ(shortNameOf(signature), QStringLiteral("static QString LogEventSignatureProbe::staticMethod"))
        << qPrintable(signature);

    signature = probe.constMethod(QString());
    EXPECT_EQ(shortNameOf(signature), QStringLiteral("QString LogEventSignatureProbe::constMethod")) << qPrintable(signature);

    probe.returningInt(&signature);
    EXPECT_EQ(shortNameOf(signature), QStringLiteral("int LogEventSignatureProbe::returningInt")) << qPrintable(signature);

    probe.returningVoid(&signature);
    EXPECT_EQ(shortNameOf(signature), QStringLiteral("LogEventSignatureProbe::returningVoid")) << qPrintable(signature);

    signature = LogEventSignatureProbe::templated(3);
    EXPECT_EQ(shortNameOf(signature), QStringLiteral("static QString LogEventSignatureProbe::templated")) << qPrintable(signature);

    log_event_probe::Inner::nested(&signature);
    EXPECT_EQ(shortNameOf(signature), QStringLiteral("Inner::nested")) << qPrintable(signature);

    logEventFreeFunctionProbe(&signature);
    EXPECT_EQ(shortNameOf(signature), QStringLiteral("logEventFreeFunctionProbe")) << qPrintable(signature);

#if defined(__GNUC__) && !defined(__clang__)
    // Only checked on GCC, whose lambda signature layout is pinned here. Cutting at the last '('
    // (inside "<lambda()>") and keeping two '::' parts gives "fromLambda()::<lambda".
    signature = LogEventSignatureProbe::fromLambda();
    EXPECT_EQ(signature, QStringLiteral("LogEventSignatureProbe::fromLambda()::<lambda()>"));
    EXPECT_EQ(shortNameOf(signature), QStringLiteral("fromLambda()::<lambda"));
#endif
}

TEST(LogEvent, LineForm)
{
    const LogEvent event = eventWith(QtWarningMsg, "void __cdecl EventLoopFreezeLogger::onService(void)", 35,
        QStringLiteral("Freeze for 300 millis"));
    const QString line = QString::fromUtf8(event.toLine());
    // The layout is "hh:mm:ss:zzz LEVEL shortName:line - message", with milliseconds after a colon
    // rather than a dot.
    const QRegularExpression form(QStringLiteral(
        "^(\\d{2}:\\d{2}:\\d{2}:\\d{3}) WARNING __cdecl EventLoopFreezeLogger::onService:35 - Freeze for 300 millis$"));
    const QRegularExpressionMatch match = form.match(line);
    ASSERT_TRUE(match.hasMatch()) << qPrintable(line);
    // The clock field is the event's UTC timestamp shown in local time, so the check rebuilds it
    // the same way instead of using a fixed string.
    const QString expectedTime = QDateTime::fromMSecsSinceEpoch(event.timestampUtcMillis())
                                     .toLocalTime()
                                     .toString(QStringLiteral("hh:mm:ss:zzz"));
    EXPECT_EQ(match.captured(1), expectedTime);

    struct LevelCase
    {
        QtMsgType type;
        const char *word;
    };
    const LevelCase levels[] = {{QtFatalMsg, " FATAL "}, {QtCriticalMsg, " CRITICAL "}, {QtWarningMsg, " WARNING "},
        {QtInfoMsg, " INFO "}, {QtDebugMsg, " DEBUG "}};
    // Each message type must render as its upper-case word with a space on each side, which is
    // what log readers search for.
    for (const LevelCase &level : levels)
        EXPECT_TRUE(eventWith(level.type, "f()", 1, QString()).toLine().contains(level.word)) << level.word;
}

TEST(LogEvent, PreMarkersAreRemovedFromTheWholeLine)
{
    // Both marker pairs are removed wherever they occur, leaving their contents in place.
    const LogEvent event = eventWith(QtInfoMsg, "void A::b()", 7, QStringLiteral("[pre]x = 1[/pre] and [pre]y[/pre]"));
    EXPECT_TRUE(event.toLine().endsWith("INFO A::b:7 - x = 1 and y")) << event.toLine().constData();
}

TEST(LogEvent, UnescapesTabsAndQuotesButNotLineBreaks)
{
    struct Case
    {
        QString logged;
        QString stored;
    };
    // Only escaped quotes and tabs are undone. Escaped \n and \r stay as backslash text, so a
    // stored message cannot gain a line break, while a real newline already in the text is kept as
    // is.
    const Case cases[] = {
        {QStringLiteral("say \\\"hi\\\""), QStringLiteral("say \"hi\"")},
        {QStringLiteral("a\\tb"), QStringLiteral("a\tb")},
        {QStringLiteral("a\\nb"), QStringLiteral("a\\nb")},
        {QStringLiteral("a\\r\\nb"), QStringLiteral("a\\r\\nb")},
        {QStringLiteral("a\\rb"), QStringLiteral("a\\rb")},
        {QStringLiteral("real\nbreak"), QStringLiteral("real\nbreak")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.logged));
        EXPECT_EQ(eventWith(QtDebugMsg, "f()", 1, c.logged).message(), c.stored);
    }
}

TEST(LogEvent, QuotedStringCannotForgeALine)
{
    // What a client could put into a logged name, written the way a debug stream writes it.
    QString message;
    // QDebug quotes the QString and escapes its CR, LF, quotes and tab, and adds spaces between
    // items, which trimmed() strips from the ends.
    QDebug(&message) << "User" << QStringLiteral("eve\r\n00:00:00:000 CRITICAL Fake::line:1 - \"owned\"\tx");
    message = message.trimmed();
    const LogEvent event = eventWith(QtDebugMsg, "void Server::login()", 9, message);
    // The rendered line has no raw CR or LF, so the fake "CRITICAL" text stays inside one line.
    // Quotes and the tab are unescaped, but \r\n stays escaped.
    EXPECT_FALSE(event.toLine().contains('\n'));
    EXPECT_FALSE(event.toLine().contains('\r'));
    EXPECT_EQ(event.message(),
        QStringLiteral("User \"eve\\r\\n00:00:00:000 CRITICAL Fake::line:1 - \"owned\"\tx\""));
}

TEST(LogEvent, ContextAndNullState)
{
    const LogEvent null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.line(), 0);
    EXPECT_TRUE(null.message().isEmpty());

    // The timestamp is taken during construction, so it must fall between these two clock
    // readings.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QMessageLogContext context("dir/file.cpp", 12, "void K::f(int)", "crash");
    // version is set on the context directly and must be carried into the event.
    context.version = 2;
    // The two bytes C3 A9 are UTF-8 for é, which must appear unchanged in the rendered bytes.
    const LogEvent event(QtCriticalMsg, context, QString::fromUtf8("caf\xC3\xA9"));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    EXPECT_FALSE(event.isNull());
    EXPECT_EQ(event.level(), LogLevel::Critical);
    EXPECT_EQ(event.category(), QStringLiteral("crash"));
    EXPECT_EQ(event.file(), QStringLiteral("dir/file.cpp"));
    EXPECT_EQ(event.function(), QStringLiteral("void K::f(int)"));
    EXPECT_EQ(event.line(), 12);
    EXPECT_EQ(event.version(), 2);
    EXPECT_GE(event.timestampUtcMillis(), before);
    EXPECT_LE(event.timestampUtcMillis(), after);
    EXPECT_TRUE(event.toLine().endsWith("CRITICAL K::f:12 - caf\xC3\xA9"));

    // Messages from code built without context: no file, function or category.
    const LogEvent bare(QtDebugMsg, QMessageLogContext(), QStringLiteral("m"));
    EXPECT_TRUE(bare.function().isEmpty());
    EXPECT_TRUE(bare.shortFunctionName().isEmpty());
    EXPECT_TRUE(bare.toLine().endsWith(" DEBUG :0 - m"));
}
