#pragma once

#include "persistent_data_entities/attachment/attachment.h"

#include <QtCore/QDateTime>

namespace network_message_processor_impl {

// A copy of a stored attachment with some fields changed and a modification
// time of now, for AttachmentEngine::updateAttachment. Start from the stored
// record, change what the request changes, then take record().
class AttachmentRecordCopy
{
public:
    explicit AttachmentRecordCopy(const Attachment &stored)
        : m_stored(stored)
        , m_state(stored.attachmentState())
        , m_fileName(stored.fileName())
        , m_fileChecksum(stored.fileChecksum())
        , m_properties(stored.properties())
    {
    }

    AttachmentRecordCopy &setState(AttachmentState state) { m_state = state; return *this; }
    AttachmentRecordCopy &setFileName(const QString &fileName) { m_fileName = fileName; return *this; }
    AttachmentRecordCopy &setFileChecksum(const QByteArray &checksum) { m_fileChecksum = checksum; return *this; }
    AttachmentRecordCopy &setHasThumbnail(bool hasThumbnail)
    {
        m_properties.setHasThumbnail(hasThumbnail);
        return *this;
    }

    Attachment record() const
    {
        return Attachment(m_stored.attachmentId(), m_stored.textMessageId(), m_stored.roomId(), m_state, m_fileName,
                          m_stored.fileSize(), m_fileChecksum, m_properties, m_stored.createdUtcMillis(),
                          QDateTime::currentMSecsSinceEpoch());
    }

private:
    const Attachment m_stored;
    AttachmentState m_state;
    QString m_fileName;
    QByteArray m_fileChecksum;
    AttachmentProperties m_properties;
};

} // namespace network_message_processor_impl
