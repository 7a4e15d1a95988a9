#pragma once

#include <QtCore/QFileInfo>
#include <QtCore/QList>
#include <QtCore/QStringList>

namespace initial_data_filler_impl {

// A depth-first, pre-order walk over files and folders below the roots, in
// the order the roots are given: a folder is returned before its contents
// (sorted by name without regard to case, hidden entries left out), and its
// contents are finished before its next sibling. Roots that do not exist are
// skipped.
class FileTreeWalker
{
public:
    explicit FileTreeWalker(const QStringList &rootPaths);

    // The next entry, or an empty QFileInfo (no path, no file name) once the
    // walk is over.
    QFileInfo next();
    // Starts again at the roots.
    void reset();

private:
    QStringList m_rootPaths;
    // Each level holds what is still to visit of one folder.
    QList<QList<QFileInfo>> m_stack;
};

} // namespace initial_data_filler_impl
