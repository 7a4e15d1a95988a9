#pragma once

#include "persistent_data_entities/src/attachment/attachment_download_task_state.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// A file transfer of one attachment, keyed by the attachment's id:
// the file the transfer writes and how far it has got.
class AttachmentDownloadTask
{
public:
    // The null record: attachment id 0, no file, state Active.
    AttachmentDownloadTask() = default;
    AttachmentDownloadTask(qint64 attachmentId, const QString &filePathName, AttachmentDownloadTaskState state);

    bool isNull() const { return m_isNull; }
    qint64 attachmentId() const { return m_attachmentId; }
    // Full path and name of the file that the transfer writes.
    const QString &filePathName() const { return m_filePathName; }
    AttachmentDownloadTaskState state() const { return m_state; }

    QString toString() const;

    friend bool operator==(const AttachmentDownloadTask &a, const AttachmentDownloadTask &b) = default;

private:
    bool m_isNull = true;
    qint64 m_attachmentId = 0;
    QString m_filePathName;
    AttachmentDownloadTaskState m_state = AttachmentDownloadTaskState::Active;
};
