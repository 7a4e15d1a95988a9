#pragma once

#include "persistent_data_entities/text_message/text_markup_type.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/text_message/text_message_type.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// A text message of a room: a top-level message, or a discussion message
// (a comment) under a top-level message. Its author, room and parent never
// change once it is stored.
class TextMessage
{
public:
    // The null message: ids 0, Regular, TextPlain, a null text, default
    // properties, times 0.
    TextMessage() = default;
    // Not null; nothing is checked. parentTextMessageId is 0 for a top-level
    // message, else the id of the top-level message the comment stands under.
    TextMessage(qint64 textMessageId, qint64 userId, qint64 roomId, qint64 parentTextMessageId,
                TextMessageType textMessageType, TextMarkupType textMarkupType, const QString &text,
                const TextMessageProperties &properties, qint64 createdUtcMillis, qint64 lastModifiedUtcMillis);

    bool isNull() const { return m_isNull; }
    qint64 textMessageId() const { return m_textMessageId; }
    qint64 userId() const { return m_userId; }
    qint64 roomId() const { return m_roomId; }
    qint64 parentTextMessageId() const { return m_parentTextMessageId; }
    TextMessageType textMessageType() const { return m_textMessageType; }
    TextMarkupType textMarkupType() const { return m_textMarkupType; }
    const QString &text() const { return m_text; }
    const TextMessageProperties &properties() const { return m_properties; }
    TextMessageProperties &properties() { return m_properties; }
    qint64 createdUtcMillis() const { return m_createdUtcMillis; }
    qint64 lastModifiedUtcMillis() const { return m_lastModifiedUtcMillis; }

    // The setters change only their own member; a caller that changes a
    // message stamps it itself with touch() or setLastModifiedUtcMillis().
    void setText(const QString &text) { m_text = text; }
    void setTextMarkupType(TextMarkupType textMarkupType) { m_textMarkupType = textMarkupType; }
    void setTextMessageType(TextMessageType textMessageType) { m_textMessageType = textMessageType; }
    void setLastModifiedUtcMillis(qint64 utcMillis) { m_lastModifiedUtcMillis = utcMillis; }

    // Stamps a change by the user: the last-modified time and the user's read
    // time both become the current time (read once). The other users' read
    // times and the last-edited time are left alone.
    void touch(qint64 userId);

    // True for a discussion message, that is one whose parent id is above 0.
    bool isInDiscussion() const { return m_parentTextMessageId > 0; }
    // True when message id, author, room and parent are equal.
    bool hasSameIds(const TextMessage &other) const;

    QString toString() const;

    friend bool operator==(const TextMessage &a, const TextMessage &b) = default;

private:
    bool m_isNull = true;
    qint64 m_textMessageId = 0;
    qint64 m_userId = 0;
    qint64 m_roomId = 0;
    qint64 m_parentTextMessageId = 0;
    TextMessageType m_textMessageType = TextMessageType::Regular;
    TextMarkupType m_textMarkupType = TextMarkupType::TextPlain;
    QString m_text;
    TextMessageProperties m_properties;
    qint64 m_createdUtcMillis = 0;
    qint64 m_lastModifiedUtcMillis = 0;
};
