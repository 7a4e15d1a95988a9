#pragma once

#include "log_capture.h"
#include "protocol_test_printers.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <optional>

// Table-driven checks of a message class's reading rule: a row gives an
// argument list, and what fromArgs must make of it (null or not, the log, the
// list written back, the text). Rows of several classes share one table.
namespace message_row_check {

inline ArgList argsOf(const std::function<void(ArgList *)> &fill)
{
    ArgList args;
    fill(&args);
    return args;
}

// What a class made of one list.
struct Outcome
{
    bool isNull;
    QByteArray writtenArgs;
    QString text;
};

using Reader = std::function<Outcome(const ArgList &)>;

template<typename Message>
Reader readerOf()
{
    return [](const ArgList &args) {
        const Message message = Message::fromArgs(args);
        return Outcome{message.isNull(), message.toArgs().toByteArray(), message.toString()};
    };
}

struct Row
{
    const char *name;
    Reader read;
    ArgList args;
    bool isNull;
    QString text;
    // A part of the critical line that reading must log; nullptr: reading logs
    // nothing at all.
    const char *log = nullptr;
    // What toArgs must write. Without it, a message read must write back the
    // list as given, and a null one is not checked.
    std::optional<ArgList> written = std::nullopt;
    // A text that no log line may hold (a secret, or a log the class must not give).
    const char *absent = nullptr;
};

inline void checkRow(const Row &row)
{
    SCOPED_TRACE(row.name);
    LogCapture log;
    const Outcome outcome = row.read(row.args);
    EXPECT_EQ(outcome.isNull, row.isNull);
    EXPECT_EQ(outcome.text, row.text);
    if (row.written) {
        EXPECT_EQ(outcome.writtenArgs, row.written->toByteArray());
    } else if (!row.isNull) {
        EXPECT_EQ(outcome.writtenArgs, row.args.toByteArray());
    }

    const QString logText = log.messages().join(QLatin1Char('\n'));
    if (row.log) {
        EXPECT_TRUE(log.contains(QtCriticalMsg, QString::fromLatin1(row.log))) << logText.toStdString();
    } else {
        EXPECT_TRUE(logText.isEmpty()) << logText.toStdString();
    }
    if (row.absent) {
        EXPECT_FALSE(logText.contains(QString::fromLatin1(row.absent))) << logText.toStdString();
    }
}

} // namespace message_row_check
