#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "persistent_data_entities/text_message/date_time_duration.h"
#include "persistent_data_entities/text_message/issue_status.h"
#include "persistent_data_entities/text_message/issue_type.h"
#include "persistent_data_entities/text_message/text_message_priority.h"
#include "persistent_data_entities/text_message/text_message_read_timestamps.h"
#include "persistent_data_entities/text_message/text_message_user_reactions.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The extensible part of a text message. Every message carries all members,
// whatever its type. Stored as an ArgMap blob with the keys 1 to 9, all of
// them always written.
class TextMessageProperties
{
public:
    // Priority Normal, never edited, nobody has read, issue type Task, status
    // Backlog, no assignees, no meeting time, no replied-to message (-1), no
    // reactions.
    TextMessageProperties() = default;

    TextMessagePriority priority() const { return m_priority; }
    void setPriority(TextMessagePriority priority) { m_priority = priority; }

    // 0 for a message whose text was never edited.
    qint64 lastEditedUtcMillis() const { return m_lastEditedUtcMillis; }
    void setLastEditedUtcMillis(qint64 utcMillis) { m_lastEditedUtcMillis = utcMillis; }

    const TextMessageReadTimestamps &textMessageReadTimestamps() const { return m_textMessageReadTimestamps; }
    TextMessageReadTimestamps &textMessageReadTimestamps() { return m_textMessageReadTimestamps; }
    void setTextMessageReadTimestamps(const TextMessageReadTimestamps &readTimestamps)
    {
        m_textMessageReadTimestamps = readTimestamps;
    }

    IssueType issueType() const { return m_issueType; }
    void setIssueType(IssueType issueType) { m_issueType = issueType; }

    IssueStatus issueStatus() const { return m_issueStatus; }
    void setIssueStatus(IssueStatus issueStatus) { m_issueStatus = issueStatus; }

    // Ids of the users assigned to the issue.
    const FlatSet<qint64> &issueAssignees() const { return m_issueAssignees; }
    void setIssueAssignees(const FlatSet<qint64> &userIds) { m_issueAssignees = userIds; }

    // The meeting's start and length; null when none is set.
    const DateTimeDuration &dateTimeDuration() const { return m_dateTimeDuration; }
    void setDateTimeDuration(const DateTimeDuration &dateTimeDuration) { m_dateTimeDuration = dateTimeDuration; }

    // The message this one replies to; -1 (not 0) for none.
    qint64 repliedToTextMessageId() const { return m_repliedToTextMessageId; }
    void setRepliedToTextMessageId(qint64 textMessageId) { m_repliedToTextMessageId = textMessageId; }

    const TextMessageUserReactions &textMessageUserReactions() const { return m_textMessageUserReactions; }
    TextMessageUserReactions &textMessageUserReactions() { return m_textMessageUserReactions; }
    void setTextMessageUserReactions(const TextMessageUserReactions &reactions)
    {
        m_textMessageUserReactions = reactions;
    }

    // Bytes that are not an ArgMap give the default properties silently. A key
    // that is absent or of another type gives its default; for the priority,
    // the issue type and the issue status that default is reached through
    // fromInt(-1), which logs "Unexpected value: -1" at critical level. So the
    // empty blob gives the default properties after three such lines. Keys
    // other than 1 to 9 are ignored.
    [[nodiscard]] static TextMessageProperties fromByteArray(const QByteArray &blob);
    // Reads a blob that a client sent, which must not reach the lenient reader
    // above unchecked: false, logging nothing and leaving *properties
    // untouched, unless the bytes are an ArgMap whose priority, issue type and
    // issue status are numbers of their enumerations and whose meeting time
    // and reactions, where given, can be read. The empty blob is refused too.
    [[nodiscard]] static bool fromReceivedByteArray(const QByteArray &blob, TextMessageProperties *properties);
    QByteArray toByteArray() const;

    // Decodes only the read timestamps (key 3) of a blob, for scans over many
    // messages. Bytes that are not an ArgMap give no read timestamps, silently.
    static TextMessageReadTimestamps readTimestampsFromByteArray(const QByteArray &blob);

    // The common debug text; the reactions are not printed.
    QString toString() const;

    friend bool operator==(const TextMessageProperties &a, const TextMessageProperties &b) = default;

private:
    TextMessagePriority m_priority = TextMessagePriority::Normal;
    qint64 m_lastEditedUtcMillis = 0;
    TextMessageReadTimestamps m_textMessageReadTimestamps;
    IssueType m_issueType = IssueType::Task;
    IssueStatus m_issueStatus = IssueStatus::Backlog;
    FlatSet<qint64> m_issueAssignees;
    DateTimeDuration m_dateTimeDuration;
    qint64 m_repliedToTextMessageId = -1;
    TextMessageUserReactions m_textMessageUserReactions;
};
