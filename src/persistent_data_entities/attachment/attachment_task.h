#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// A file transfer of one attachment, keyed by the attachment's id: the file
// the transfer reads (an upload) or writes (a download) and how far it has
// got. Written once for the two kinds; AttachmentUploadTask and
// AttachmentDownloadTask derive from it. State is the kind's state class;
// name the kind's class name, which toString prints.
template<typename State, const char *name>
class AttachmentTask
{
public:
    // The null record: attachment id 0, no file, state Active.
    AttachmentTask() = default;
    AttachmentTask(qint64 attachmentId, const QString &filePathName, State state)
        : m_isNull(false)
        , m_attachmentId(attachmentId)
        , m_filePathName(filePathName)
        , m_state(state)
    {
    }

    bool isNull() const { return m_isNull; }
    qint64 attachmentId() const { return m_attachmentId; }
    // Full path and name of the file that the transfer reads or writes.
    const QString &filePathName() const { return m_filePathName; }
    State state() const { return m_state; }

    // "<name>[m_isNull=..., m_attachmentId=..., m_filePathName=..., m_state=<state name>]".
    QString toString() const;

    friend bool operator==(const AttachmentTask &a, const AttachmentTask &b) = default;

private:
    bool m_isNull = true;
    qint64 m_attachmentId = 0;
    QString m_filePathName;
    State m_state = State::Active;
};
