#pragma once

#include "persistent_data_entities/text_message/text_message_user_reaction.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The users' reactions to one text message, grouped by reaction text.
//
// After every setUserReaction(): no group is empty; groups with more
// reactions come first, groups of equal size keep their relative order (the
// older group stays first); within a group the reactions are in ascending time;
// a user has at most one reaction in the whole list. A list read from bytes
// keeps the stored order of its groups.
class TextMessageUserReactions
{
public:
    // Reactions that all carry the same text.
    using Group = QList<TextMessageUserReaction>;

    TextMessageUserReactions() = default;

    // Empty bytes give no groups. Otherwise an ArgList: Int32 group count, then
    // per group a String text, an Int32 reaction count and per reaction an
    // Int64 user id and an Int64 time. Each group read drops its null reactions
    // and is sorted by time, keeping the order of equal times; groups keep the
    // stored order, an empty one included. Bytes that cannot be read log the
    // reader's error text at critical level and give no groups.
    [[nodiscard]] static TextMessageUserReactions fromByteArray(const QByteArray &bytes);
    // The same for bytes a client sent: false, logging nothing and leaving
    // *reactions untouched, when they cannot be read.
    [[nodiscard]] static bool fromByteArray(const QByteArray &bytes, TextMessageUserReactions *reactions);
    // The byte form above; empty when there are no groups.
    QByteArray toByteArray() const;

    // Sets, replaces or withdraws the user's reaction, stamped with the current
    // UTC time. An empty reaction withdraws the user's reaction, and so does
    // giving the same reaction again. A negative user id changes nothing.
    void setUserReaction(qint64 userId, const QString &reaction);

    const QList<Group> &groups() const { return m_groups; }
    bool isEmpty() const { return m_groups.isEmpty(); }

    // Same groups in the same order, each with the same reactions in order.
    friend bool operator==(const TextMessageUserReactions &a, const TextMessageUserReactions &b)
    {
        return a.m_groups == b.m_groups;
    }

private:
    // Reads the byte form into *result (which starts empty); false with the
    // reader's error text when the bytes cannot be read.
    static bool read(const QByteArray &bytes, TextMessageUserReactions *result, QString *errorText);
    // Removes every reaction of the user and returns the first one found
    // (groups in order, each group in order), or the null reaction.
    TextMessageUserReaction takeUserReactions(qint64 userId);
    // Drops empty groups, then orders the groups by size, largest first,
    // keeping the order of groups of equal size.
    void tidy();

    QList<Group> m_groups;
};
