#pragma once

#include "persistent_data_entities/text_message/text_message.h"

#include <QtCore/QList>
#include <QtCore/QString>

// Text messages in ascending id order, at most one per id. Copies share the
// list until one of them changes.
class TextMessageSet
{
public:
    TextMessageSet() = default;
    // Sorts the messages by id; of several messages with the same id the first
    // one in the list is kept.
    TextMessageSet(const QList<TextMessage> &textMessages);
    explicit TextMessageSet(const TextMessage &textMessage);

    // Inserts the message at its place, or replaces the message of the same id.
    // A message whose id is above every other is appended without a search.
    void insert(const TextMessage &textMessage);

    const QList<TextMessage> &textMessages() const { return m_textMessages; }
    qsizetype size() const { return m_textMessages.size(); }
    bool isEmpty() const { return m_textMessages.isEmpty(); }
    const TextMessage &at(qsizetype index) const { return m_textMessages.at(index); }
    QList<TextMessage>::const_iterator begin() const { return m_textMessages.cbegin(); }
    QList<TextMessage>::const_iterator end() const { return m_textMessages.cend(); }

    // "TextMessageSet[" and the messages' own texts joined by ", ", then "]".
    QString toString() const;

private:
    QList<TextMessage> m_textMessages;
};
