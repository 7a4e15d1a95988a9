#pragma once

// A TextMessageDao in front of another one that counts the calls per
// operation and can make chosen operations misbehave, so that tests can see
// which reads the cache answers from memory and how it copes with a DAO that
// fails or does not store what it was given.

#include "dao_call_log.h"
#include "forwarding_daos.h"

namespace text_message_cache_test {

class CountingTextMessageDao : public ForwardingTextMessageDao
{
public:
    explicit CountingTextMessageDao(TextMessageDao *inner)
        : ForwardingTextMessageDao(inner, &m_log)
    {
    }

    // Calls of the operation since the last resetCounts().
    int count(const QString &operation) const { return m_log.count(operation); }
    // Calls of every operation since the last resetCounts().
    int totalCount() const { return m_log.totalCount(); }
    void resetCounts() { m_log.reset(); }

    // The operation throws StorageException instead of reaching the inner DAO.
    void failOperation(const QString &operation) { m_log.fail(operation); }
    void healOperation(const QString &operation) { m_log.heal(operation); }
    // insertTextMessage returns without writing.
    bool m_dropInserts = false;
    // updateTextMessage writes the message with "!" appended to its text.
    bool m_alterUpdates = false;

    void insertTextMessage(const TextMessage &textMessage) override
    {
        if (!m_dropInserts) {
            ForwardingTextMessageDao::insertTextMessage(textMessage);
            return;
        }
        enter(QStringLiteral("insertTextMessage"));
    }
    void updateTextMessage(const TextMessage &textMessage) override
    {
        if (!m_alterUpdates) {
            ForwardingTextMessageDao::updateTextMessage(textMessage);
            return;
        }
        TextMessage altered = textMessage;
        altered.setText(textMessage.text() + QStringLiteral("!"));
        ForwardingTextMessageDao::updateTextMessage(altered);
    }
    IssueChart issueChart(const IssueFilter &issueFilter) override
    {
        enter(QStringLiteral("issueChart"));
        m_lastIssueFilter = issueFilter;
        return m_inner->issueChart(issueFilter);
    }

    // The filter of the last issueChart call.
    IssueFilter m_lastIssueFilter;

private:
    // Only its address is used before it is constructed.
    DaoCallLog m_log;
};

} // namespace text_message_cache_test
