#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QProcess>
#include <QtCore/QStringList>

namespace web_test {

// Reads what a child process has printed and appends each line it completed
// to *lines; a line not yet ended stays in *buffer for the next call.
inline void appendPrintedLines(QProcess &process, QByteArray *buffer, QStringList *lines)
{
    buffer->append(process.readAllStandardOutput());
    qsizetype end = buffer->indexOf('\n');
    while (end >= 0) {
        lines->append(QString::fromUtf8(buffer->left(end)));
        buffer->remove(0, end + 1);
        end = buffer->indexOf('\n');
    }
}

} // namespace web_test
