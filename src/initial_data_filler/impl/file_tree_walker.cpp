/*
 * Walks the roots depth first, using an explicit stack of sibling lists instead of recursion.
 */
#include "initial_data_filler/impl/file_tree_walker.h"

#include <QtCore/QDir>

namespace initial_data_filler_impl {

FileTreeWalker::FileTreeWalker(const QStringList &rootPaths)
    : m_rootPaths(rootPaths)
{
    reset();
}

void FileTreeWalker::reset()
{
    QList<QFileInfo> roots;
    for (const QString &path : m_rootPaths) {
        roots.append(QFileInfo(path));
    }
    // The roots form the bottom level, unsorted and in the given order.
    m_stack = {roots};
}

QFileInfo FileTreeWalker::next()
{
    while (!m_stack.isEmpty()) {
        QList<QFileInfo> &level = m_stack.last();
        if (level.isEmpty()) {
            m_stack.removeLast();
            continue;
        }
        // Taking from the front keeps each level in its sorted order.
        const QFileInfo entry = level.takeFirst();
        if (!entry.exists()) {
            continue;
        }
        // The folder's contents are pushed before the folder is returned, so the following calls
        // descend into it first.
        if (entry.isDir()) {
            m_stack.append(QDir(entry.absoluteFilePath())
                               .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                              QDir::Name | QDir::IgnoreCase));
        }
        return entry;
    }
    return QFileInfo();
}

} // namespace initial_data_filler_impl
