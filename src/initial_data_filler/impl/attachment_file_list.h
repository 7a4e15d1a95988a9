#pragma once

#include <QtCore/QFileInfo>
#include <QtCore/QList>
#include <QtCore/QStringList>

namespace initial_data_filler_impl {

// Every entry below the attachment folders in walk order, the folders
// themselves included (they fail later as unreadable files), handed out in
// turn without end.
class AttachmentFileList
{
public:
    explicit AttachmentFileList(const QStringList &attachmentsDirs);

    // The next entry; an empty QFileInfo when the list is empty.
    QFileInfo next();

    const QList<QFileInfo> &entries() const { return m_entries; }

private:
    QList<QFileInfo> m_entries;
    int m_cursor = 0;
};

} // namespace initial_data_filler_impl
