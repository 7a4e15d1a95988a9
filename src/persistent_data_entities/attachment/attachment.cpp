/*
 * Implements the Attachment record: a value that describes a message's file by its ids, state,
 * name, size, checksum, properties and timestamps. The constructor marks the record non-null.
 * hasSameIds() compares only identity. toString() builds the debug text field by field.
 */
#include "persistent_data_entities/attachment/attachment.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

// Only this constructor sets m_isNull to false; the default one yields the null record.
Attachment::Attachment(qint64 attachmentId, qint64 textMessageId, qint64 roomId, AttachmentState attachmentState,
                       const QString &fileName, qint64 fileSize, const QByteArray &fileChecksum,
                       const AttachmentProperties &properties, qint64 createdUtcMillis, qint64 lastModifiedUtcMillis)
    : m_isNull(false)
    , m_attachmentId(attachmentId)
    , m_textMessageId(textMessageId)
    , m_roomId(roomId)
    , m_attachmentState(attachmentState)
    , m_fileName(fileName)
    , m_fileSize(fileSize)
    , m_fileChecksum(fileChecksum)
    , m_properties(properties)
    , m_createdUtcMillis(createdUtcMillis)
    , m_lastModifiedUtcMillis(lastModifiedUtcMillis)
{
}

// All three ids must match. State, file data and times are ignored, so an updated copy of the same
// attachment still counts as the same.
bool Attachment::hasSameIds(const Attachment &other) const
{
    return m_attachmentId == other.m_attachmentId && m_textMessageId == other.m_textMessageId
        && m_roomId == other.m_roomId;
}

QString Attachment::toString() const
{
    // The label comes from the literal method name, which gives the short class name.
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("Attachment::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_attachmentId"), QString::number(m_attachmentId));
    builder.add(QStringLiteral("m_textMessageId"), QString::number(m_textMessageId));
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_attachmentState.name()"), m_attachmentState.name());
    builder.add(QStringLiteral("m_fileName"), m_fileName);
    builder.add(QStringLiteral("m_fileSize"), QString::number(m_fileSize));
    // The raw checksum bytes appear as hexadecimal text, so an empty checksum shows as an empty
    // string.
    builder.add(QStringLiteral("QString(m_fileChecksum.toHex())"), QString::fromLatin1(m_fileChecksum.toHex()));
    builder.add(QStringLiteral("m_properties.toString()"), m_properties.toString());
    builder.add(QStringLiteral("m_createdUtcMillis"), QString::number(m_createdUtcMillis));
    builder.add(QStringLiteral("m_lastModifiedUtcMillis"), QString::number(m_lastModifiedUtcMillis));
    return builder.toString();
}
