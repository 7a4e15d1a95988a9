/*
 * Keeps text messages ordered by id, with at most one message per id. The list constructor sorts
 * and removes duplicate ids once. insert then keeps that order one message at a time, with fast
 * paths for ids at or above the current last one. toString joins each message's own text.
 */
#include "persistent_data_entities/text_message/text_message_set.h"

#include "qtaux/qtaux_core/text/string_util.h"

#include <algorithm>

namespace {

// The sort and lower_bound share this comparator, so they agree on the order.
bool textMessageHasLowerId(const TextMessage &a, const TextMessage &b)
{
    return a.textMessageId() < b.textMessageId();
}

bool textMessageHasSameId(const TextMessage &a, const TextMessage &b)
{
    return a.textMessageId() == b.textMessageId();
}

} // namespace

TextMessageSet::TextMessageSet(const QList<TextMessage> &textMessages)
    : m_textMessages(textMessages)
{
    // Zero or one message is already sorted and unique.
    if (m_textMessages.size() < 2) {
        return;
    }
    // Stable, so that of equal ids the first one given is the one kept.
    std::stable_sort(m_textMessages.begin(), m_textMessages.end(), textMessageHasLowerId);
    // unique keeps the first message of each run of equal ids. Example: ids 5a, 3, 5b sort to 3,
    // 5a, 5b and leave 3, 5a.
    const auto last = std::unique(m_textMessages.begin(), m_textMessages.end(), textMessageHasSameId);
    m_textMessages.erase(last, m_textMessages.end());
}

TextMessageSet::TextMessageSet(const TextMessage &textMessage)
    : m_textMessages{textMessage}
{
}

void TextMessageSet::insert(const TextMessage &textMessage)
{
    const qint64 id = textMessage.textMessageId();
    if (m_textMessages.isEmpty() || m_textMessages.constLast().textMessageId() < id) {
        m_textMessages.append(textMessage);
        return;
    }
    if (m_textMessages.constLast().textMessageId() == id) {
        m_textMessages.last() = textMessage;
        return;
    }
    // The last id is above id here, so lower_bound stops before the end and the iterator can be
    // dereferenced. It points at the first message whose id is not below id.
    const auto it = std::lower_bound(m_textMessages.cbegin(), m_textMessages.cend(), textMessage, textMessageHasLowerId);
    const qsizetype index = it - m_textMessages.cbegin();
    if (it->textMessageId() == id) {
        m_textMessages[index] = textMessage;
    } else {
        m_textMessages.insert(index, textMessage);
    }
}

QString TextMessageSet::toString() const
{
    QStringList texts;
    texts.reserve(m_textMessages.size());
    for (const TextMessage &textMessage : m_textMessages) {
        texts.append(textMessage.toString());
    }
    return StringUtil::shortClassNameFromFullMethodName(QStringLiteral("TextMessageSet::toString"))
        + QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}
