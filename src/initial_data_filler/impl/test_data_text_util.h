#pragma once

#include <QtCore/QList>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>

namespace initial_data_filler_impl {

// The lines of a UTF-8 text file without the empty ones (lines are not
// trimmed); none when the file cannot be read, which FileUtil logs.
QStringList readNonEmptyLines(const QString &path);

// A random permutation of the list, drawn from the global generator.
template<typename T>
QList<T> shuffled(QList<T> list)
{
    QList<T> result;
    result.reserve(list.size());
    while (!list.isEmpty()) {
        result.append(list.takeAt(QRandomGenerator::global()->bounded(list.size())));
    }
    return result;
}

} // namespace initial_data_filler_impl
