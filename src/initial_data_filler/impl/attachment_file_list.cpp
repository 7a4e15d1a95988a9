/*
 * Collects the files under the attachment folders once, through FileTreeWalker, and hands them out
 * in a cycle.
 */
#include "initial_data_filler/impl/attachment_file_list.h"

#include "initial_data_filler/impl/file_tree_walker.h"

namespace initial_data_filler_impl {

AttachmentFileList::AttachmentFileList(const QStringList &attachmentsDirs)
{
    FileTreeWalker walker(attachmentsDirs);
    for (QFileInfo entry = walker.next(); !entry.filePath().isEmpty(); entry = walker.next()) {
        if (entry.isFile()) {
            m_entries.append(entry);
        }
    }
}

QFileInfo AttachmentFileList::next()
{
    if (m_entries.isEmpty()) {
        return QFileInfo();
    }
    // Wraps to the start, so with three entries the fourth call returns the first one again.
    if (m_cursor < 0 || m_cursor >= m_entries.size()) {
        m_cursor = 0;
    }
    return m_entries.at(m_cursor++);
}

} // namespace initial_data_filler_impl
