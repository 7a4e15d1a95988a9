#pragma once

#include "persistent_data_entities/attachment/attachment_properties.h"
#include "persistent_data_entities/attachment/attachment_state.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// A file attached to a text message.
class Attachment
{
public:
    // The null record, what a lookup that finds nothing returns: ids 0, state
    // UploadFromClientToServerInProgress (not Initial), no file, times 0.
    Attachment() = default;
    // Not null; everything is stored as given.
    Attachment(qint64 attachmentId, qint64 textMessageId, qint64 roomId, AttachmentState attachmentState,
               const QString &fileName, qint64 fileSize, const QByteArray &fileChecksum,
               const AttachmentProperties &properties, qint64 createdUtcMillis, qint64 lastModifiedUtcMillis);

    bool isNull() const { return m_isNull; }
    qint64 attachmentId() const { return m_attachmentId; }
    qint64 textMessageId() const { return m_textMessageId; }
    qint64 roomId() const { return m_roomId; }
    AttachmentState attachmentState() const { return m_attachmentState; }
    const QString &fileName() const { return m_fileName; }
    qint64 fileSize() const { return m_fileSize; }
    // The SHA-1 of the whole file, 20 raw bytes; empty until known.
    const QByteArray &fileChecksum() const { return m_fileChecksum; }
    const AttachmentProperties &properties() const { return m_properties; }
    qint64 createdUtcMillis() const { return m_createdUtcMillis; }
    qint64 lastModifiedUtcMillis() const { return m_lastModifiedUtcMillis; }

    void setLastModifiedUtcMillis(qint64 utcMillis) { m_lastModifiedUtcMillis = utcMillis; }

    // True when attachment id, text message id and room id are equal.
    bool hasSameIds(const Attachment &other) const;

    // The common debug text; the checksum in lower-case hexadecimal.
    QString toString() const;

    friend bool operator==(const Attachment &a, const Attachment &b) = default;

private:
    bool m_isNull = true;
    qint64 m_attachmentId = 0;
    qint64 m_textMessageId = 0;
    qint64 m_roomId = 0;
    AttachmentState m_attachmentState = AttachmentState::UploadFromClientToServerInProgress;
    QString m_fileName;
    qint64 m_fileSize = 0;
    QByteArray m_fileChecksum;
    AttachmentProperties m_properties;
    qint64 m_createdUtcMillis = 0;
    qint64 m_lastModifiedUtcMillis = 0;
};
