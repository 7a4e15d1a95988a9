#pragma once

#include <QtCore/QFileInfo>
#include <QtCore/QList>
#include <QtCore/QStringList>

namespace initial_data_filler_impl {

// Every file in the attachment folders and their subfolders, in walk order,
// handed out in turn without end. Folders are walked, never attached.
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
