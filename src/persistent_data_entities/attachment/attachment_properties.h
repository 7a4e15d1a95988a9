#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// The extensible part of an attachment, stored as an ArgMap blob.
class AttachmentProperties
{
public:
    AttachmentProperties() = default;
    explicit AttachmentProperties(bool hasThumbnail);

    // Whether a thumbnail image exists for the attachment's file.
    bool hasThumbnail() const { return m_hasThumbnail; }
    void setHasThumbnail(bool hasThumbnail) { m_hasThumbnail = hasThumbnail; }

    // The Bool under key 1. Bytes that are not an ArgMap, an absent key 1 or a
    // value of another type give false; nothing is logged.
    [[nodiscard]] static AttachmentProperties fromByteArray(const QByteArray &blob);
    // Key 1 is always written, false included.
    QByteArray toByteArray() const;

    QString toString() const;

    friend bool operator==(const AttachmentProperties &a, const AttachmentProperties &b) = default;

private:
    bool m_hasThumbnail = false;
};
