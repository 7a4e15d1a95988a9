#pragma once

#include "initial_data_filler/impl/attachment_file_list.h"
#include "initial_data_filler/impl/test_data_populator.h"

#include <QtCore/QList>

namespace initial_data_filler_impl {

// Attaches the configured number of files, taken in turn from the attachment
// folders, to random text messages. Each file is stored in the attachment
// file storage before its attachment is marked ready for download, with the
// SHA-1 of the file as its checksum.
class AttachmentPopulator : public TestDataPopulator
{
    Q_OBJECT

public:
    explicit AttachmentPopulator(TestDataFillerContext *context);

    // A message of a random room that has messages; -1 (after a critical
    // line) when no room has any.
    qint64 randomTextMessageId();
    // Reads the next file and attaches it to the message. An unreadable entry
    // (a folder, too) or a file that cannot be stored is logged at critical
    // level; an attachment whose file could not be stored stays as the
    // engine created it.
    void createAttachment(qint64 textMessageId);

protected:
    void prepare() override;
    bool isDone() const override;
    void createNextItem() override;

private:
    AttachmentFileList m_attachmentFileList;
    // Ascending: the rooms still believed to hold messages.
    QList<qint64> m_roomIds;
};

} // namespace initial_data_filler_impl
