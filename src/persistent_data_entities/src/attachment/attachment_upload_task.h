#pragma once

#include "persistent_data_entities/src/attachment/attachment_upload_task_state.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// A file transfer of one attachment, keyed by the attachment's id:
// the file the transfer reads and how far it has got.
class AttachmentUploadTask
{
public:
    // The null record: attachment id 0, no file, state Active.
    AttachmentUploadTask() = default;
    AttachmentUploadTask(qint64 attachmentId, const QString &filePathName, AttachmentUploadTaskState state);

    bool isNull() const { return m_isNull; }
    qint64 attachmentId() const { return m_attachmentId; }
    // Full path and name of the file that the transfer reads.
    const QString &filePathName() const { return m_filePathName; }
    AttachmentUploadTaskState state() const { return m_state; }

    QString toString() const;

    friend bool operator==(const AttachmentUploadTask &a, const AttachmentUploadTask &b) = default;

private:
    bool m_isNull = true;
    qint64 m_attachmentId = 0;
    QString m_filePathName;
    AttachmentUploadTaskState m_state = AttachmentUploadTaskState::Active;
};
